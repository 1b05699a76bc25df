#!/bin/bash
# A whole session through the menu alone, from start-up to a printed report, on the route
# of the README's first session: only arrow keys, Enter and the keys that answer the
# program's own questions. The printer is a
# stand-in spooler on PATH that keeps what it is given. $1: the veldo program.
. "$(dirname "$0")/session.bash" "$1"

mkdir -p bin
cat > bin/lp <<'LP'
#!/bin/sh
cat >> "$PRINTED"
LP
chmod +x bin/lp
export PATH="$work/bin:$PATH" PRINTED="$work/printed.txt"

# Start-up: monochrome, no other drive, Y to create the sample where it is asked, the two
# hold prompts. The menu opens on EDIT, and on the line chosen last after that. After each
# command a few x keys: they turn the pages of its listing and answer the pause before the
# menu comes back; those left over only beep in the menu.
more=xxxxxx
{
  printf 'm\nYxx'
  printf '{Left}{Left}\n%s' $more          # BINARY FILE: NEXT (data set), the first one
  printf '{Left}{Down}\n\n%s' $more        # CALCULATE: INVERT, Enter alone: at most 5
  printf '{Left}{Left}\n\n%s' $more       # GRAPHICS: VIEW; Enter: the VGA screen, asked once
  printf '{Left}{Left}{Up}\n%s' $more      # OUTPUT: PRINT (results), its last line
  printf '{Left}{Left}{Left}{Up}\nY'       # EXIT: EXIT (return to system), its last line
} > keys
"$veldo" --script keys --frames "$work/frames" > out 2> err
status=$?
[ "$status" -eq 0 ] || fail "exit status $status, not 0"
grep -qF "COMMAND: NEXT" out || fail "NEXT was not chosen"
grep -qF "CONVERGENCE IN" out || fail "the inversion did not run to convergence"
ls frames/*.png > /dev/null 2>&1 || fail "VIEW drew no plot"
[ -s printed.txt ] || fail "nothing was printed"
grep -qE -- "-{20} +[A-Z0-9]+ +-{20} PAGE +1" printed.txt || fail "the report has no page heading"
grep -qF "FITTING ERROR:" printed.txt || fail "the report holds no fitting error"
grep -qF "MODEL PARAMETERS:" printed.txt || fail "the report holds no model"
[ "$(tail -n 1 out)" = "EXIT" ] || fail "the last line is not the stop text EXIT"
echo ok
