# Sourced by the build scripts: compile through ccache when it is installed, keyed on paths relative to the
# repository, so that another clone or worktree of the same sources reuses the compiled objects.
if command -v ccache >/dev/null 2>&1; then
    export CMAKE_CXX_COMPILER_LAUNCHER=ccache
    export CCACHE_BASEDIR="$PWD"
    export CCACHE_NOHASHDIR=true
fi
