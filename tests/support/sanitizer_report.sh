# sanitizer_report FILE...: prints any AddressSanitizer, LeakSanitizer or UndefinedBehaviorSanitizer
# report found in the files (a program's captured output) and is true when there was one. Sourced by
# the script tests that run the game, so that a report fails them even when the run looks right.
sanitizer_report() {
    grep -E -h -A 30 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$@" 2>/dev/null
}
