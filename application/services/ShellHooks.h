#pragma once

namespace Tessary::Application {

// Installs what the lower layers ask of the shell: the game-scene reload a reopened connection
// triggers, the connection-lost screen the connector shows, the loading overlay the sign-in
// flow shows and hides, and the sound settings the sound effects follow. Idempotent; main thread.
void InstallShellHooks();

}  // namespace Tessary::Application
