# shellcheck shell=bash
# Sourced by the browser build's scripts: Debian's emscripten as it needs to be run.
# Its compiler steps are Python; a python3 on PATH that is a wrapper (pyenv) slows every one.
[[ -x /usr/bin/python3 ]] && export EMSDK_PYTHON=/usr/bin/python3
# A node from outside Debian does not search Debian's JavaScript modules (acorn, the minifier).
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
if ! command -v emcc >/dev/null; then
  echo "emcc not found: run tools/install-deps.sh --with-web" >&2
  exit 1
fi
