// DemoScene: a small lit scene for trying the window and measuring the renderer until the shop's
// own scene is wired in: a main camera (with a CameraSystem, added when missing), a sun, a floor,
// one of each mesh kind with blob shadows, a pane of glass, and optionally a block of spinning
// cubes in a few colours (all cubes are one instanced draw whatever their colour); and a little UI
// — a screen-overlay title, radial gauge, button that counts its taps, the built-in icons and a
// gauge bar, and a world-space label over the red box that faces the camera — with the Input,
// CameraSystem and UISystem they need (added when missing).
// Red sits at +X and blue at -X, so a picture shows at a glance whether +X is on the right.
#pragma once

namespace cs {

class World;

void BuildDemoScene(World& world, int spinningCubes);

}  // namespace cs
