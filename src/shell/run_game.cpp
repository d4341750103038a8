// The whole program: the command line and the settings file, then a replay in the window, or the
// start-up, the intro, a network match asked for by a switch, the main menu and the shutdown.
#include "shell/run_game.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "match/net_screens.h"
#include "screens/intro.h"
#include "shell/command_line.h"
#include "shell/ground/game_assets.h"
#include "shell/ground/settings_file.h"
#include "shell/ground/video_mode.h"
#include "shell/main_menu.h"
#include "shell/replay_start.h"
#include "shell/startup.h"

int RunGame(int argc, char** argv) {
    const CommandLine commandLine =
        ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!commandLine.valid) {
        std::fprintf(stderr, "Possible parameters: -players [n] and -skiplogo\n");
        std::fflush(stderr);
        std::exit(1);
    }
    GameAssets::numPlayers = commandLine.numPlayers;
    GameAssets::showIntro = commandLine.showIntro;
    GameAssets::settings = LoadSettings(SettingsPath());
    const DisplayChoice display = DisplayForRun(GameAssets::settings.display, commandLine.window);
    if (!commandLine.replayPath.empty()) {
        RunReplay(commandLine.replayPath, display);
    }

    StartUp(display);
    if (GameAssets::showIntro) {
        RunIntro();
    }
    if (commandLine.hostPort != 0 || !commandLine.joinAddress.empty() || commandLine.hostCode ||
        !commandLine.joinCode.empty()) {
        RunNetworkMenu(NetworkStart{commandLine.hostPort, commandLine.joinAddress,
                                    commandLine.lobbyServer, commandLine.hostCode,
                                    commandLine.joinCode});
    }
    UseLobbyServerForThisRun(commandLine.lobbyServer);
    RunMainMenu();
    ShutDown();
}
