# Shared by the CD tests of starts that must fail: a refusal is exit status 127 and one line
# on stderr, "Spieldex kann nicht starten: …" naming what is expected ($2).
# Usage: check_refusal NAME EXPECTED EXIT-STATUS OUTPUT (counts failures in $failures)
check_refusal() {
  local name=$1 expected=$2 code=$3 output=$4
  if [ "$code" -eq 127 ] && [ "$(grep -c . <<<"$output")" -eq 1 ] \
    && grep -q "^Spieldex kann nicht starten: .*$expected" <<<"$output"; then
    echo "ok: $name: $output"
  else
    echo "FAIL: $name: exit status $code, said: $output"
    failures=$((failures + 1))
  fi
}
