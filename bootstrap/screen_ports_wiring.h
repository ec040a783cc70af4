// The screens' ports to the features above them: each is answered by the
// feature's own object (or by the stages themselves, for the start locks),
// and start-up plugs them in here.
#pragma once

namespace GamePlay {

// Installs every port of the screens (start-up).
void InstallScreenPorts();

}  // namespace GamePlay
