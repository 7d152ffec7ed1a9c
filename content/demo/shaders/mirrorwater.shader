{
  "name": "MirrorWater",
  "renderQueue": 2000,
  "properties": [
    { "name": "_Tint", "type": "color" },
    { "name": "_WaveScale", "type": "range" },
    { "name": "_ReflectionTex", "type": "texture" },
    "_ProjMatrix"
  ]
}
