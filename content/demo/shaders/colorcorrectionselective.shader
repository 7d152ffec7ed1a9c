{ "name": "ColorCorrectionSelective" }
