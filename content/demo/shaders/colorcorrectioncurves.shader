{ "name": "ColorCorrectionCurves" }
