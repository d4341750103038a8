// SDL 1.2's key names, written out: the library fills its own table only once its video has
// started, and SDL 1.2 on SDL 2 names the semicolon ");".
#include "shell/ground/key_names.h"

#include <array>
#include <cctype>

namespace {

// Builds one table of names indexed by key value and answers both directions from it: KeyName
// indexes it, KeyFromName searches it. A key that gets no name keeps an empty string, which stands
// for no name in both. ShownKeyName rewrites a name for display, and its result need not read back
// through KeyFromName.
struct NamedKey {
    SDLKey key;
    const char* name;
};

// The keys whose name is not their own character, a numbered range or a keypad key.
const NamedKey namedKeys[] = {
    {SDLK_BACKSPACE, "backspace"},
    {SDLK_TAB, "tab"},
    {SDLK_CLEAR, "clear"},
    {SDLK_RETURN, "return"},
    {SDLK_PAUSE, "pause"},
    {SDLK_ESCAPE, "escape"},
    {SDLK_SPACE, "space"},
    {SDLK_DELETE, "delete"},
    {SDLK_KP_ENTER, "enter"},
    {SDLK_KP_EQUALS, "equals"},
    {SDLK_UP, "up"},
    {SDLK_DOWN, "down"},
    {SDLK_RIGHT, "right"},
    {SDLK_LEFT, "left"},
    {SDLK_INSERT, "insert"},
    {SDLK_HOME, "home"},
    {SDLK_END, "end"},
    {SDLK_PAGEUP, "page up"},
    {SDLK_PAGEDOWN, "page down"},
    {SDLK_NUMLOCK, "numlock"},
    {SDLK_CAPSLOCK, "caps lock"},
    {SDLK_SCROLLOCK, "scroll lock"},
    {SDLK_RSHIFT, "right shift"},
    {SDLK_LSHIFT, "left shift"},
    {SDLK_RCTRL, "right ctrl"},
    {SDLK_LCTRL, "left ctrl"},
    {SDLK_RALT, "right alt"},
    {SDLK_LALT, "left alt"},
    {SDLK_RMETA, "right meta"},
    {SDLK_LMETA, "left meta"},
    {SDLK_LSUPER, "left super"},
    {SDLK_RSUPER, "right super"},
    {SDLK_MODE, "alt gr"},
    {SDLK_COMPOSE, "compose"},
    {SDLK_HELP, "help"},
    {SDLK_PRINT, "print screen"},
    {SDLK_SYSREQ, "sys req"},
    {SDLK_BREAK, "break"},
    {SDLK_MENU, "menu"},
    {SDLK_POWER, "power"},
    {SDLK_EURO, "euro"},
    {SDLK_UNDO, "undo"},
};

// The printable characters that are keys of their own (the capitals and a few signs are not).
const char characterKeys[] = "!\"#$&'()*+,-./0123456789:;<=>?@[\\]^_`abcdefghijklmnopqrstuvwxyz";

using NameTable = std::array<std::string, SDLK_LAST>;

NameTable MakeNames() {
    NameTable names;
    for (const NamedKey& named : namedKeys) {
        names[named.key] = named.name;
    }
    for (const char* c = characterKeys; *c != '\0'; ++c) {
        // SDL 1.2 gives these keys their ASCII codes as values, so the character is its own index:
        // 'a' goes to entry 97.
        names[static_cast<unsigned char>(*c)] = std::string(1, *c);
    }
    for (int32_t world = 0; world <= SDLK_WORLD_95 - SDLK_WORLD_0; ++world) {
        names[SDLK_WORLD_0 + world] = "world " + std::to_string(world);
    }
    for (int32_t digit = 0; digit <= 9; ++digit) {
        names[SDLK_KP0 + digit] = "[" + std::to_string(digit) + "]";
    }
    const SDLKey keypadSignKeys[] = {SDLK_KP_PERIOD, SDLK_KP_DIVIDE, SDLK_KP_MULTIPLY,
                                     SDLK_KP_MINUS, SDLK_KP_PLUS};
    const char signs[] = "./*-+";
    // Sign i belongs to key i, so both lists must keep the same order: i = 2 names
    // SDLK_KP_MULTIPLY "[*]".
    for (size_t i = 0; i < sizeof keypadSignKeys / sizeof keypadSignKeys[0]; ++i) {
        names[keypadSignKeys[i]] = std::string("[") + signs[i] + "]";
    }
    for (int32_t f = 1; f <= 15; ++f) {
        names[SDLK_F1 + f - 1] = "f" + std::to_string(f);
    }
    return names;
}

const NameTable& Names() {
    // Built on the first call and kept, so the references handed out stay valid.
    static const NameTable names = MakeNames();
    return names;
}

}  // namespace

std::string KeyName(SDLKey key) {
    // The array does not check its index, so the range is tested first.
    return key >= 0 && key < SDLK_LAST ? Names()[key] : std::string();
}

bool KeyFromName(const std::string& name, SDLKey& key) {
    // Unnamed keys hold empty strings, so an empty name would match the first of them,
    // SDLK_UNKNOWN at 0.
    if (name.empty()) {
        return false;
    }
    const NameTable& names = Names();
    for (size_t k = 0; k < names.size(); ++k) {
        // The match is exact, capitals included, and key is left as it was when nothing matches.
        if (names[k] == name) {
            key = static_cast<SDLKey>(k);
            return true;
        }
    }
    return false;
}

std::string ShownKeyName(SDLKey key) {
    std::string name = KeyName(key);
    // "[4]" becomes "keypad 4"; the bracket keys' own names, "[" and "]", are one character long
    // and pass on to the capital below, which leaves them unchanged.
    if (name.size() == 3 && name[0] == '[' && name[2] == ']') {
        return std::string("keypad ") + name[1];
    }
    if (!name.empty()) {
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    }
    return name;
}
