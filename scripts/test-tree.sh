# Sourced by the test scripts: installs what is missing, builds the main test
# tree (gcc, AddressSanitizer + UBSan on the non-UI code) and prepares the
# environment its tests run in. Sets root, jobs and build.
root=$(pwd)

bash scripts/setup.sh
if [ -x scripts/fetch-fonts.sh ]; then bash scripts/fetch-fonts.sh; fi

jobs=$(nproc)
# ccache keys on paths relative to the clone, so a fresh clone in another
# folder reuses what an earlier build compiled.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-8G}"
build="$root/build/test"
# Light optimisation and line tables only: the sanitizers still see
# everything and asserts stay on, at half the compile time of -O2 -g.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DVARNOQ_SANITIZE=ON
cmake --build "$build" -j "$jobs"

for hook in scripts/test-services/*.sh; do
  [ -e "$hook" ] && source "$hook"
done

export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software
