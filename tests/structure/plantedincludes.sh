#!/usr/bin/env bash
# The include check on a small tree with an offence of every kind planted: it
# must fail and name each offending file, line and include.
set -uo pipefail
here=$(dirname "$0")
if found=$(bash "$here/includedirections.sh" "$here/planted"); then
  echo "the check passes a tree with planted offences:"
  echo "$found"
  exit 1
fi
diff -u "$here/planted/expected.txt" <(echo "$found")
