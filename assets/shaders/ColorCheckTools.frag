#version 300 es
// Hidden/ColorCheckTools, pass 0: the camera image as a viewer with a colour-vision deficiency
// would see it, to check that the game's colours still read apart.
//   type 1 (A)     protanopia   (no long-wave cones: reds darken and merge with greens)
//   type 2 (B)     deuteranopia (no medium-wave cones: reds and greens merge)
//   type 3 (C)     tritanopia   (no short-wave cones: blues and greens merge, yellows pinken)
//   type 4 (Mono)  greyscale by luminance
//   anything else  the image unchanged
// The simulations are the full-severity matrices of Machado, Oliveira and Fernandes (2009); they
// and the luminance weights (Rec. 709) work on linear light, so the image is decoded from sRGB
// first and encoded again after.
precision highp float;

uniform sampler2D _MainTex;
uniform int type;

in vec2 uv;
out vec4 fragColor;

vec3 ToLinear(vec3 c) {
  return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(vec3(0.04045), c));
}

vec3 ToSrgb(vec3 c) {
  c = clamp(c, 0.0, 1.0);
  return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}

// Written row by row: with the colour on the left, `c * M` applies the matrix as printed.
const mat3 kProtanopia = mat3(
   0.152286,  1.052583, -0.204868,
   0.114503,  0.786281,  0.099216,
  -0.003882, -0.048116,  1.051998);
const mat3 kDeuteranopia = mat3(
   0.367322,  0.860646, -0.227968,
   0.280085,  0.672501,  0.047413,
  -0.011820,  0.042940,  0.968881);
const mat3 kTritanopia = mat3(
   1.255528, -0.076749, -0.178779,
  -0.078411,  0.930809,  0.147602,
   0.004733,  0.691367,  0.303900);

void main() {
  vec4 source = texture(_MainTex, uv);
  if (type < 1 || type > 4) {
    fragColor = source;
    return;
  }
  vec3 c = ToLinear(source.rgb);
  if (type == 1) {
    c = c * kProtanopia;
  } else if (type == 2) {
    c = c * kDeuteranopia;
  } else if (type == 3) {
    c = c * kTritanopia;
  } else {
    c = vec3(dot(c, vec3(0.2126, 0.7152, 0.0722)));
  }
  fragColor = vec4(ToSrgb(c), source.a);
}
