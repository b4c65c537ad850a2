#!/usr/bin/env bash
# Types into the real program under an X server with no window manager, as a user
# would, and reads the results back from the main window's title and saved files:
# closing the last document, Ctrl+V, Minimize all, a spelling check and the face box.
# Usage: keyboard_scenario.sh PROGRAM  (run inside xvfb-run, QT_QPA_PLATFORM=xcb)
set -uo pipefail

program=$1
work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
pid=

finish() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    rm -rf "$work"
}
trap finish EXIT

fail() {
    echo "FAIL: $*"
    echo "main window title: $(title)"
    echo "keyboard focus: $(xdotool getwindowfocus 2>&1)"
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        echo "shown: $w '$(xdotool getwindowname "$w" 2>/dev/null)'"
    done
    echo "program output:"; cat "$work/program.log"
    exit 1
}

# Polls a condition for at most 10 s.
wait_for() {
    local what=$1; shift
    for _ in $(seq 200); do
        "$@" && return 0
        [ -z "$pid" ] || kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting for $what"
        sleep 0.05
    done
    fail "timed out waiting for $what"
}

title() { [ -n "${main:-}" ] && xdotool getwindowname "$main" 2>/dev/null; }
title_is() { [ "$(title)" = "$1" ]; }
title_matches() { [[ "$(title)" =~ $1 ]]; }
file_holds() { [ -f "$1" ] && [ "$(tr -d '\r\n' < "$1")" = "$2" ]; }
# A shown window of the program other than the main window, by title pattern.
other_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -vx "${main:-none}" | head -1; }
found_other() { [ -n "$(other_window "$1")" ]; }

# Keys for the main window go once it holds the X focus again, as a user waits for it.
# With no window manager nobody else hands the focus back when a dialog closes: the
# program asks for it, but the server ignores a request whose time stamp is older than
# the dialog's unmapping (seen under load), and the focus stays off every window. It
# is then given back as a window manager would; never taken from a window of ours.
main_has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$main" ]; }
focus_on_ours() {
    local f; f=$(xdotool getwindowfocus 2>/dev/null) || return 1
    xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -qx "$f"
}
to_main() {
    for _ in $(seq 40); do main_has_focus && break; sleep 0.05; done
    if ! main_has_focus && ! focus_on_ours; then
        echo "the focus was on $(xdotool getwindowfocus 2>&1); given to the main window"
        xdotool windowfocus "$main"
    fi
    wait_for "the main window to hold the keyboard focus" main_has_focus
    xdotool "$@"
}

# A menu command by its keys: the item's key goes once the menu's pop-up is shown.
shown_windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
more_windows_than() { [ "$(shown_windows)" -gt "$1" ]; }
windows_shown() { [ "$(shown_windows)" -eq "$1" ]; }
menu() {
    local before; before=$(shown_windows)
    to_main key "$1"
    wait_for "the menu of $1 to open" more_windows_than "$before"
    xdotool key "$2"
}

# Answers a modal window: it gets the X focus, then the keys.
answer() {
    local pattern=$1; shift
    wait_for "a window named $pattern" found_other "$pattern"
    local w; w=$(other_window "$pattern")
    xdotool windowfocus "$w"
    xdotool "$@"
}

# Saves the active new document as a file through the save dialog (Ctrl+G).
save_as() {
    to_main key ctrl+g
    # Alt+N gives the name box the keys, wherever the dialog put them first.
    answer '^Save' key alt+n ctrl+a
    xdotool type --delay 5 "$1"
    # The name box's list of completions, shown while the folder was typed, has gone.
    wait_for "the completions to close" windows_shown 2
    xdotool key Return
    wait_for "the title of $1" title_is "Quillmere - [$(basename "$1")]"
}

"$program" > "$work/program.log" 2>&1 &
pid=$!

# The splash window: "Continue" starts the main window.
wait_for "the splash window" found_other '^Quillmere$'
splash=$(other_window '^Quillmere$')
eval "$(xdotool getwindowgeometry --shell "$splash")"
xdotool mousemove $((X + 250)) $((Y + 245)) click 1
wait_for "the main window" found_other '^Quillmere - \[Document 1\]$'
main=$(other_window '^Quillmere - \[Document 1\]$')

# Typing marks the document; its text goes to the clipboard.
to_main type --delay 5 abc
wait_for "the modified marker" title_is 'Quillmere - [*Document 1]'
to_main key ctrl+a ctrl+c

# Closing the last document, answering No: Ctrl+V then makes Document 1 with the clipboard.
to_main key ctrl+F4
answer '^Quillmere$' key n
wait_for "the document to close" title_is 'Quillmere'
to_main key ctrl+v
wait_for "a new document with the pasted text" title_is 'Quillmere - [*Document 1]'
save_as "$work/one.txt"

# A minimised document takes no keys: Save then writes its text unchanged, and it
# closes without a question.
menu alt+w i
wait_for "the document to be minimised" title_is 'Quillmere'
to_main type --delay 5 zzz
to_main key ctrl+g ctrl+F4 ctrl+q
wait_for "a new document" title_is 'Quillmere - [Document 1]'
file_holds "$work/one.txt" abc || fail "one.txt holds '$(cat "$work/one.txt")', not abc"

# After a spelling check the keys go to the checked document again. The check offers
# the unknown word; Cancel ends it (keys typed while it runs are not the document's).
to_main type --delay 5 'hello qzxv'
menu alt+t c
answer '^Check Spelling$' key alt+n
wait_for "the end of the check" bash -c "[ -z \"\$(xdotool search --onlyvisible --name '^Check Spelling\$')\" ]"
# The offered word is still selected.
to_main key End
to_main type --delay 5 ' world'
save_as "$work/two.txt"
to_main key ctrl+g
to_main key ctrl+q
wait_for "a second document" title_is 'Quillmere - [Document 2]'
file_holds "$work/two.txt" 'hello qzxv world' || fail "two.txt holds '$(cat "$work/two.txt")', not 'hello qzxv world'"
to_main key ctrl+F4
wait_for "the second document again" title_is 'Quillmere - [two.txt]'

# A face typed into the face box and Enter change nothing in the selection.
to_main key ctrl+a
eval "$(xdotool getwindowgeometry --shell "$main")"
# The face box stands first on the toolbar below the menu bar.
xdotool mousemove $((X + 60)) $((Y + 40)) click 1
to_main key Home shift+End
to_main type --delay 5 'DejaVu Serif'
to_main key Return ctrl+q
wait_for "a second document" title_is 'Quillmere - [Document 2]'
to_main key ctrl+F4
wait_for "the second document again" title_matches '^Quillmere - \[\*?two\.txt\]$'
title_is 'Quillmere - [two.txt]' || fail "the typed face changed the document"

# Ctrl+U ends the program at once.
to_main key ctrl+u
ended=$pid
pid=
wait_for "the program to end" bash -c "! kill -0 $ended 2>/dev/null"
echo "PASS"
