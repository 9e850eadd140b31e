# Shared by the commands in this folder. Leaves the shell in the repository's root.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# build PRESET [TARGET...]: installs what is missing, configures once and builds.
build() {
    local preset=$1
    shift
    scripts/setup
    [[ -f build/$preset/build.ninja ]] || cmake --preset "$preset" --log-level=WARNING >/dev/null
    cmake --build "build/$preset" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" ${1:+--target "$@"}
}

# test_environment: what the test program runs with, for scripts/test and scripts/fuzz; sets $display to the command
# that gives it a display (Xvfb when there is none), so that a window test opens a real window.
test_environment() {
    # The software renderer draws on the test's own thread: no driver threads are still starting or stopping when
    # the leak checker stops the process's threads at its exit (its tracer has crashed on those under load).
    export LP_NUM_THREADS=0
    # The leak checker passes over what system libraries keep for the life of the process: tests/lsan.supp.
    export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
    display=()
    [[ -n ${DISPLAY:-} ]] || display=(xvfb-run -a -s "-screen 0 1280x1024x24")
}

# start_sample_server LOG [SERVER OPTION...]: starts the sample's server on loopback, sets $server to its pid and
# returns once it listens (it prints its addresses then); fails with its log when it cannot.
start_sample_server() {
    local log=$1
    shift
    build/release/bin/stage-sample-server "$@" >"$log" 2>&1 &
    server=$!
    for _ in $(seq 100); do
        grep -q "sample server:" "$log" 2>/dev/null && return 0
        kill -0 "$server" 2>/dev/null || break
        sleep 0.05
    done
    echo "the sample server did not start" >&2
    cat "$log" >&2
    return 1
}

# sample_update DIR: a copy of the sample's content in DIR whose news line is the server's, fresh: the resource update
# that the sample downloads and confirms on its launch screen.
sample_update() {
    cp -r sample/content "$1"
    echo 'return { en = "New resources from the server!", cn = "新资源来自服务器！", fresh = true }' \
        >"$1/text/LuaScript/game/news.lua"
}

# signed_sample DIR: a key pair made now (DIR/sample.key, never kept anywhere else) and DIR/sample.pkg, the sample's
# package that checks its updates with it.
signed_sample() {
    local dir=$1
    mkdir -p "$dir"
    rm -rf "$dir/sample.key" "$dir/sample.key.pub" "$dir/content"
    build/release/bin/stage-pack keygen "$dir/sample.key" >/dev/null
    cp -r sample/content "$dir/content"
    sed -i "0,/{/s|{|{\n    \"updateKey\": \"$(cat "$dir/sample.key.pub")\",|" "$dir/content/project.json"
    build/release/bin/stage-pack package "$dir/content" "$dir/sample.pkg" >/dev/null
}

# update_playthrough FILE: sample/playthrough.input after confirming the download on the launch screen.
update_playthrough() {
    {
        echo "# confirm the resource download, then sample/playthrough.input"
        echo "tap okBtn"
        cat sample/playthrough.input
    } >"$1"
}
