#!/usr/bin/env bash
# Orca reads the browser edition in Debian's chromium, on the test's own X server, session bus
# and accessibility bus, as tests/e2e/orca.sh reads the desktop's window: a perfect game by the
# keyboard, Hint and the record panel, judged by what Orca's debug log says it spoke.
# Exits 77 (skipped) where Xvfb, the accessibility bus or Orca is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../e2e/common.sh
. "$here/../e2e/common.sh"
# shellcheck source=../e2e/access.sh
. "$here/../e2e/access.sh"
startAccessibilityBus
startOrca
node "$here/orca-driver.mjs" "$work/orca.log"
