#!/usr/bin/env bash
# Checks every `#include "..."` of the library against the allowed directions between layers, and fails
# naming file and line of each include the table does not permit.
#
#   ./scripts/check-layers.sh [ROOT]     ROOT defaults to the repository
#
# Dependencies point down: the engine knows nothing above it, the framework's basement (core) knows only
# the engine, the framework never reaches game code except through the calls named under EXCEPTIONS.
# Tests, benchmarks and fuzz targets may include anything.
set -euo pipefail

root=${1:-"$(dirname "$0")/.."}
cd "$root"

# Layer (a path prefix; the longest matching prefix of the including file decides) and the prefixes its
# includes may start with.
LAYERS='
engine/base/          engine/base/
engine/platform/      engine/base/ engine/platform/
engine/               engine/
framework/core/       engine/ framework/core/
framework/platform/   engine/ framework/core/ framework/platform/
framework/            engine/ framework/
game/                 engine/ framework/ game/ app/ meta/ services/ online/
app/                  engine/ framework/ game/ app/ meta/ services/ online/
meta/                 engine/ framework/ game/ app/ meta/ services/ online/
services/             engine/ framework/ game/ app/ meta/ services/ online/
online/               engine/ framework/ game/ app/ meta/ services/ online/
host/                 engine/ framework/ game/ app/ meta/ services/ online/ host/
tools/                engine/ tools/
'

# Calls from a lower layer into a game manager that the design requires (one game library, so they link):
# including file, included file.
EXCEPTIONS='
framework/platform/bridge/NativeCallbacks.cpp   app/DeeplinkHelper.h
framework/platform/bridge/NativeCallbacks.cpp   online/AccountStore.h
framework/platform/bridge/NativeCallbacks.cpp   services/AdManager.h
framework/platform/bridge/NativeCallbacks.cpp   services/FenwaSettings.h
framework/platform/bridge/NativeCallbacks.cpp   services/PKStats.h
framework/platform/bridge/NativeCallbacks.cpp   services/Stats.h
framework/platform/bridge/NativeCallbacks.cpp   services/UserInfoTracker.h
framework/platform/net/NetworkUtils.cpp         online/AccountStore.h
framework/platform/storage/BaseDbHelper.cpp     services/Stats.h
framework/platform/services/BaseUpdateDialog.h  framework/ui/scenes/DialogBase.h
framework/platform/services/BaseUpdateDialog.cpp framework/ui/widgets/FlatButton.h
framework/platform/services/UpdateChecker.cpp   framework/ui/text/Localization.h
framework/ui/text/Localization.cpp              services/UserInfoTracker.h
framework/ui/text/LabelFactory.cpp              app/Fonts.h
framework/ui/layout/TextElements.cpp            app/Fonts.h
framework/ui/layout/ButtonElement.cpp           app/Fonts.h
framework/ui/widgets/FlatButton.cpp             app/Fonts.h
framework/ui/layout/CommonProps.cpp             services/AdManager.h
framework/ui/layout/CustomNodeMaker.cpp         game/board/Drawer.h
framework/ui/layout/CustomNodeMaker.cpp         game/board/Metrics.h
framework/ui/layout/CustomNodeMaker.cpp         meta/CoinHud.h
framework/ui/layout/CustomNodeMaker.cpp         meta/LevelProgress.h
framework/ui/layout/CustomNodeMaker.cpp         meta/LevelUpButton.h
framework/ui/layout/CustomNodeMaker.cpp         meta/TaskGiftButton.h
framework/ui/layout/CustomNodeMaker.cpp         online/Avatar.h
'

checked_dirs=(engine framework game app meta services online host tools)
present=()
for dir in "${checked_dirs[@]}"; do
    [ -d "$dir" ] && present+=("$dir")
done
[ ${#present[@]} -eq 0 ] && exit 0

find "${present[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) -print0 |
    xargs -0 grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' |
    awk -v layers="$LAYERS" -v exceptions="$EXCEPTIONS" '
        BEGIN {
            n = split(layers, rows, "\n")
            for (i = 1; i <= n; i++) {
                if (split(rows[i], f, " ") < 2)
                    continue
                prefix[++count] = f[1]
                allowed[count] = ""
                for (j = 2; j in f; j++)
                    allowed[count] = allowed[count] " " f[j]
            }
            n = split(exceptions, rows, "\n")
            for (i = 1; i <= n; i++)
                if (split(rows[i], f, " ") == 2)
                    excepted[f[1] " " f[2]] = 1
            bad = 0
        }
        {
            # file:line:text
            file = $0
            sub(/:.*/, "", file)
            rest = substr($0, length(file) + 2)
            line = rest
            sub(/:.*/, "", line)
            included = rest
            sub(/^[^"]*"/, "", included)
            sub(/".*/, "", included)

            best = 0
            for (k = 1; k <= count; k++)
                if (index(file, prefix[k]) == 1 && (best == 0 || length(prefix[k]) > length(prefix[best])))
                    best = k
            if (best == 0)
                next
            if (index(included, "/") == 0)
                next  # a file beside the includer, or a third-party header written with quotes
            if ((file " " included) in excepted)
                next
            ok = 0
            m = split(allowed[best], list, " ")
            for (k = 1; k <= m; k++)
                if (index(included, list[k]) == 1)
                    ok = 1
            if (!ok) {
                printf "%s:%s: includes \"%s\", which %s may not (allowed:%s)\n", file, line, included, prefix[best], allowed[best]
                bad = 1
            }
        }
        END { exit bad }
    ' || {
    echo "check-layers: includes against the direction of the layers (table in scripts/check-layers.sh)" >&2
    exit 1
}
