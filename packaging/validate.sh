#!/usr/bin/env bash
# Validates the launcher entry and the software-centre record as menus and software centres do:
#   validate.sh FILE.desktop FILE.metainfo.xml
# Hints and notes are shown; an error or a warning of either tool fails.
set -uo pipefail
if [ $# -ne 2 ]; then
  echo "usage: validate.sh FILE.desktop FILE.metainfo.xml" >&2
  exit 2
fi
status=0
for tool in desktop-file-validate appstreamcli; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "validate: $tool is missing (packages desktop-file-utils and appstream: run scripts/setup)" >&2
    status=1
  fi
done
[ $status -eq 0 ] || exit $status

if ! out=$(desktop-file-validate "$1" 2>&1) || grep -q -e 'error:' -e 'warning:' <<<"$out"; then
  echo "validate: $1 is refused by desktop-file-validate:" >&2
  status=1
fi
[ -z "$out" ] || printf '%s\n' "$out"
echo "desktop-file-validate $1: $([ $status -eq 0 ] && echo passed || echo FAILED)"

if ! appstreamcli validate --no-net --strict --no-color "$2"; then
  echo "validate: $2 is refused by appstreamcli" >&2
  status=1
fi
exit $status
