#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The layering as a rule on #include lines: each folder of the source tree may
# include only from the folders listed for it. A violation is printed as
# FILE:LINE: error: ... and fails the test. The CMake targets follow the same
# table, so an include that slipped past this check would not link either.
# It also finds calls to the file system that pass the FileOps seam.
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
cd "$root"

# The radio's side of the logger (its follower, its choice among the
# settings) is part of the program; the radio itself sees only its module's
# table, and the module (the only code that sees Hamlib) only that table.
app_uses="app log core report platform/text platform/files platform/printer platform/forms platform/terminal platform/module"

# folder (or file-name pattern)   folders it may include from
rules=(
  "platform/text                  platform/text"
  "platform/files                 platform/files"
  "platform/module                platform/module"
  "platform/printer               platform/printer"
  "platform/forms                 platform/forms platform/text platform/files"
  "platform/terminal              platform/terminal platform/forms platform/text platform/files"
  "platform/testing               platform/testing platform/forms platform/printer platform/files platform/text"
  "core                           core platform/text platform/files"
  "log/contact_store              log/contact_store platform/text"
  "log/logbook                    log/logbook log/contact_store core platform/text platform/files"
  "log/club                       log/club core platform/text platform/files"
  "log/wsjtx                      log/wsjtx log/logbook log/contact_store core platform/text platform/files"
  "log                            log core platform/text platform/files platform/forms"
  "report                         report platform/text platform/forms platform/printer"
  "fieldday                       fieldday core platform/text platform/files platform/module"
  "app/rig/rig_hamlib             app/rig/rig_module app/rig/rig_poller app/rig/rig_rigctld platform/module"
  "app/rig/rig_rigctld            app/rig/rig_rigctld"
  "app/rig/rig_follower           $app_uses"
  "app/rig/rig_choice             $app_uses"
  "app/rig/rig_news               $app_uses"
  "app/rig                        app/rig platform/module"
  "app/keyer/sound_alsa           app/keyer/sound_module platform/module"
  "app/keyer                      app/keyer platform/files platform/text platform/module"
  "app                            $app_uses"
)

# The first rule whose folder or file-name prefix covers the file.
rule_for() {
  local file="$1" rule scope
  for rule in "${rules[@]}"; do
    scope="${rule%% *}"
    case "$file" in "$scope"/* | "$scope".*) echo "$rule"; return ;; esac
  done
}

violations=0
checked=0
while IFS= read -r file; do
  rule="$(rule_for "$file")"
  [ -n "$rule" ] || continue
  read -r -a allowed <<<"${rule#* }"
  checked=$((checked + 1))
  while IFS=: read -r line include; do
    target="${include#*\"}"
    target="${target%\"*}"
    [[ "$target" == */* ]] || continue
    ok=false
    for prefix in "${allowed[@]}"; do
      case "$target" in "$prefix"/* | "$prefix".*) ok=true; break ;; esac
    done
    if ! $ok; then
      echo "$file:$line: error: includes $target; ${rule%% *} may use only: ${allowed[*]}" >&2
      violations=$((violations + 1))
    fi
  done < <(grep -n '^#include "' "$file" || true)
done < <(find platform core log report app fieldday -name '*.h' -o -name '*.cpp' 2>/dev/null | sort)

# The file seam: these folders reach the file system through FileOps only, so
# that the faulty file operations of the tests reach every file call.
while IFS=: read -r file line _; do
  echo "$file:$line: error: calls the file system past FileOps" >&2
  violations=$((violations + 1))
done < <(grep -nE '::(stat|lstat|open|opendir|access|unlink|rename)\(|std::filesystem|fopen\(' \
  -r core log report app platform/forms --include='*.h' --include='*.cpp' || true)

if [ "$violations" -gt 0 ]; then
  echo "layering: $violations include(s) against the layering or call(s) past the file seam" >&2
  exit 1
fi
echo "layering: $checked files include only from the layers below them"
