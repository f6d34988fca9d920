#!/usr/bin/env bash
# Installs the browser tests' npm packages (tests/web/package-lock.json) into
# tests/web/node_modules, quietly, only when they are missing or the lock changed. The tests
# drive Debian's chromium, so no browser is downloaded.
set -euo pipefail
web="$(cd "$(dirname "$0")/../tests/web" && pwd)"
stamp="$web/node_modules/.spieldex-lock"
wanted="$(sha256sum "$web/package-lock.json" | cut -d' ' -f1)"
[ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ] && exit 0

if ! command -v npm >/dev/null 2>&1; then
  echo "npm is missing: install Node.js 20 with npm, then run $0" >&2
  exit 1
fi
echo "Installing the browser tests' npm packages into $web/node_modules"
cd "$web"
PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >/dev/null
echo "$wanted" >"$stamp"
