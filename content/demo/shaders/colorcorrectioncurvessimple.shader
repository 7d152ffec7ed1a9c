{ "name": "ColorCorrectionCurvesSimple" }
