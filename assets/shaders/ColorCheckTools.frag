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
// first and encoded again after. The conversions are the sRGB curves' linear toes plus quartic
// fits of the power parts (encoding in the square root of the value, where the curve is smooth):
// each is within one 8-bit step of the exact curve, and a decode-encode round trip gives every
// byte back within one, at a fraction of what six `pow` calls a pixel cost a software rasteriser.
precision highp float;

uniform sampler2D _MainTex;
uniform int type;

in vec2 uv;
out vec4 fragColor;

vec3 ToLinear(vec3 c) {
  vec3 curve = 0.001566560 + c * (0.019366811 + c * (0.601407079 + c * (0.461533485 + c * -0.084016835)));
  return mix(c * (1.0 / 12.92), curve, step(vec3(0.04045), c));
}

vec3 ToSrgb(vec3 c) {
  c = clamp(c, 0.0, 1.0);
  vec3 r = sqrt(c);
  vec3 curve = -0.033933310 + r * (1.409923652 + r * (-0.811736353 + r * (0.668694074 + r * -0.233709959)));
  return mix(c * 12.92, curve, step(vec3(0.0031308), c));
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
