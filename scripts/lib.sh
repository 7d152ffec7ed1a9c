# Shared by the scripts: where the builds go and how they are configured.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# JOBS caps the build and test jobs on a machine shared with other builds.
jobs=${JOBS:-$(nproc 2>/dev/null || echo 4)}

configure() {  # configure DIR BUILD_TYPE CXX CC [extra cmake args...]
  local dir=$1 type=$2 cxx=$3 cc=$4
  shift 4
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" \
    -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="$cc" "$@" >/dev/null
}

# The clang build with AddressSanitizer and UndefinedBehaviorSanitizer that scripts/test runs its tests in,
# with the fuzz targets that scripts/fuzz runs.
configure_sanitized() {  # configure_sanitized DIR
  configure "$1" Debug clang++-14 clang-14 -DCLIENT_SANITIZE=ON -DCLIENT_FUZZ=ON -DCLIENT_BENCH=OFF
}
