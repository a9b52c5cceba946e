#!/usr/bin/env bash
# Prints the Debian archive this machine's apt already uses, so that the portable folder's roots
# and source packages come from the same place as the machine's own packages and no archive's
# address is written into the tree. Reads the deb822 sources (/etc/apt/sources.list.d/*.sources,
# `URIs:` of a stanza whose `Types:` has deb or deb-src) and the one-line form
# (/etc/apt/sources.list and sources.list.d/*.list).
# Usage: apt-mirror.sh [security]   prints the main archive's URI, or with "security" the URI that
# serves a *-security suite (empty when the machine has none).
set -euo pipefail
want=${1:-main}
etc=${APT_ETC:-/etc/apt}

# Every "URI SUITE" pair the machine's sources name, one per line.
pairs() {
  local file
  for file in "$etc"/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    # A stanza ends at a blank line; comments and continuation lines are skipped.
    awk '
      function flush() {
        if (debian && uris != "" && suites != "") {
          n = split(uris, u, " "); m = split(suites, s, " ")
          for (i = 1; i <= n; i++) for (j = 1; j <= m; j++) print u[i], s[j]
        }
        debian = 0; uris = ""; suites = ""
      }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      tolower($1) == "types:" { for (i = 2; i <= NF; i++) if ($i == "deb" || $i == "deb-src") debian = 1 }
      tolower($1) == "uris:" { $1 = ""; uris = $0 }
      tolower($1) == "suites:" { $1 = ""; suites = $0 }
      tolower($1) == "enabled:" && tolower($2) == "no" { uris = "" }
      END { flush() }' "$file"
  done
  for file in "$etc"/sources.list "$etc"/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    # deb [options] URI SUITE COMPONENTS...
    sed -e 's/#.*//' -e 's/\[[^]]*\]//' "$file" | awk '$1 == "deb" || $1 == "deb-src" { print $2, $3 }'
  done
}

uri=$(pairs | awk -v want="$want" '
  $1 !~ /^(https?|file):/ { next }
  want == "security" && $2 ~ /-security$/ { print $1; exit }
  want == "main" && $2 !~ /-(security|updates|backports)$/ { print $1; exit }')
uri=${uri%/}
if [ -z "$uri" ] && [ "$want" = main ]; then
  echo "apt-mirror: no Debian archive found in $etc's sources" >&2
  exit 1
fi
echo "$uri"
