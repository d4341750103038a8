// A gamepad for the real-window tests, made of a pseudo-terminal that speaks the Linux joystick
// interface: the game opens it through SDL_JOYSTICK_DEVICE as a joystick of two axes and two
// buttons. Prints the device's path, then turns each line of its input, "axis N VALUE" or
// "button N 0|1", into one joystick event; a fourth number, HOLD_MS, puts the axis or button back
// to rest after that many milliseconds (a short tap, whatever the load on the machine).
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// The Linux joystick interface's event record.
struct JoystickEvent {
    uint32_t timeMs;
    int16_t value;
    uint8_t type;  // 1 button, 2 axis
    uint8_t number;
};

bool Send(int master, const std::string& kind, int number, int value) {
    JoystickEvent event{0, static_cast<int16_t>(value),
                        static_cast<uint8_t>(kind == "button" ? 1 : 2),
                        static_cast<uint8_t>(number)};
    if (write(master, &event, sizeof event) != static_cast<ssize_t>(sizeof event)) {
        std::perror("fakepad: write");
        return false;
    }
    return true;
}

}  // namespace

int main() {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        std::perror("fakepad: pseudo-terminal");
        return 1;
    }
    const char* path = ptsname(master);
    // The other end stays open here, raw, so that the event bytes pass unchanged and are kept
    // until the game reads them.
    const int slave = open(path, O_RDWR | O_NOCTTY);
    termios raw{};
    if (slave < 0 || tcgetattr(slave, &raw) != 0) {
        std::perror("fakepad: terminal");
        return 1;
    }
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);
    std::cout << path << std::endl;

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream fields(line);
        std::string kind;
        int number = 0;
        int value = 0;
        int holdMs = -1;
        if (!(fields >> kind >> number >> value)) {
            continue;
        }
        fields >> holdMs;
        if (!Send(master, kind, number, value)) {
            return 1;
        }
        if (holdMs >= 0) {
            usleep(static_cast<useconds_t>(holdMs) * 1000);
            if (!Send(master, kind, number, 0)) {
                return 1;
            }
        }
    }
    close(slave);
    close(master);
    return 0;
}
