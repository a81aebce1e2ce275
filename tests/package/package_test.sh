#!/usr/bin/env bash
# The installed kit, as a user meets it. Usage:
#   package_test.sh install BUILD_DIR   cmake --install into a scratch prefix, build
#                                       the installed template's agent through
#                                       find_package(vfoot), play it
#   package_test.sh deb BUILD_DIR       cpack -G DEB, list it, check it as Debian
#                                       does (lintian), unpack it into a scratch
#                                       folder, play its default match
set -euo pipefail
mode=$1
build=$(cd "$2" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vfoot-package-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
# Debian's python3, with the sanitizer runtime a sanitizer build's module
# needs (VFOOT_PYTHON_PRELOAD, empty otherwise).
python() {
  if [ -n "${VFOOT_PYTHON_PRELOAD:-}" ]; then
    LD_PRELOAD="$VFOOT_PYTHON_PRELOAD" ASAN_OPTIONS=detect_leaks=0 /usr/bin/python3 "$@"
  else
    /usr/bin/python3 "$@"
  fi
}
expect_in() {  # expect_in TEXT WHAT
  grep -qF -- "$2" <<<"$1" || fail "expected \"$2\" in:"$'\n'"$1"
}

case $mode in
install)
  prefix=$scratch/prefix
  cmake --install "$build" --prefix "$prefix" >/dev/null
  cp -r "$prefix/share/vfoot/template" "$scratch/project"
  # Played from elsewhere: nothing may depend on the working directory.
  cd "$scratch"
  # The template's own command, its options as one would type them.
  out=$(make -C project play CMAKE_FLAGS="-DCMAKE_PREFIX_PATH=$prefix" ARGS="--seed 3 --ticks 300 --json" 2>&1) ||
    fail "play failed:"$'\n'"$out"
  expect_in "$out" '"ticks":300,'
  expect_in "$out" '"seed":3'
  expect_in "$out" "\"library\":\"$scratch/project/build/play/Team1.dll\""
  expect_in "$out" "\"library\":\"$scratch/project/build/play/Team2.dll\""
  # The library exports both entry points.
  symbols=$(nm -D --defined-only project/build/my_agent.so)
  expect_in "$symbols" "Team1_Agent"
  expect_in "$symbols" "Team2_Agent"
  # The Python module, from the installed tree alone.
  out=$(PYTHONPATH="$prefix/lib/python3/dist-packages" python -c '
import vfoot
m = vfoot.Match(seed=3)
print(m.folder, m.steered)') || fail "import vfoot failed"
  expect_in "$out" "$prefix/share/vfoot/match 10"
  ;;
deb)
  # The package as cpack makes it, but stripped by cpack itself rather than
  # with its symbols split into vfoot-dbgsym: the same .deb without the ten
  # seconds of compressing the symbols.
  cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" \
    -D CPACK_DEBIAN_DEBUGINFO_PACKAGE=OFF -D CPACK_STRIP_FILES=ON >/dev/null
  deb=$(ls "$scratch"/out/vfoot_*.deb)
  listing=$(dpkg-deb -c "$deb")
  for file in ./usr/bin/vfoot-match ./usr/lib/vfoot/vfoot-picture.so ./usr/lib/vfoot/vfoot-python-agents.so ./usr/include/vfoot/vfoot_agent.h ./usr/share/vfoot/match/arg.cfg \
      ./usr/share/vfoot/match/Team1.dll ./usr/share/vfoot/match/BMP/field.bmp ./usr/lib/vfoot/Team1.dll \
      ./usr/share/doc/vfoot/examples/example_agent.cpp ./usr/share/vfoot/template/CMakeLists.txt \
      ./usr/lib/cmake/vfoot/vfootConfig.cmake ./usr/share/doc/vfoot/README.md ./usr/share/doc/vfoot/copyright \
      ./usr/share/doc/vfoot/changelog.gz ./usr/share/applications/vfoot.desktop \
      ./usr/share/icons/hicolor/scalable/apps/vfoot.svg; do
    expect_in "$listing" "$file"
  done
  # A manual page for every program.
  for program in $(awk '$6 ~ /^\.\/usr\/bin\/./ {print substr($6, 11)}' <<<"$listing"); do
    expect_in "$listing" "./usr/share/man/man1/$program.1.gz"
  done
  expect_in "$(dpkg-deb -f "$deb" Recommends)" "ffmpeg, chromium"
  # Stripped: a few MiB, where the programs with their symbols took 140.
  size=$(dpkg-deb -f "$deb" Installed-Size)
  [ "$size" -lt 30000 ] || fail "installed size $size KiB: are the programs stripped?"
  if command -v lintian >/dev/null; then
    said=$(lintian "$deb" 2>&1 | grep -v 'running with root privileges') || true
    if grep -q '^E:' <<<"$said"; then fail "lintian found errors:"$'\n'"$said"; fi
  fi
  dpkg-deb -x "$deb" "$scratch/root"
  for program in "$scratch"/root/usr/bin/*; do
    file -L "$program" | grep -q ', stripped' || fail "$program is not stripped"
    zcat "$scratch/root/usr/share/man/man1/$(basename "$program").1.gz" | grep -q '^\.SH NAME' ||
      fail "no manual page of $(basename "$program")"
  done
  # The desktop entry's command starts the window on the default match.
  exec_line=$(sed -n 's/^Exec=//p' "$scratch/root/usr/share/applications/vfoot.desktop")
  set +e
  QT_QPA_PLATFORM=offscreen timeout 2 "$scratch/root/usr/bin/"$exec_line >/dev/null 2>&1
  status=$?
  set -e
  [ "$status" -eq 124 ] || fail "the desktop entry's $exec_line ended with status $status instead of running"
  cd /
  out=$("$scratch/root/usr/bin/vfoot-match" --default-match --seed 1) || fail "vfoot-match failed"
  expect_in "$out" "team 1 agent $scratch/root/usr/share/vfoot/match/Team1.dll"
  expect_in "$out" "final score"
  # The runner's picture, through the drawing module installed beside it.
  "$scratch/root/usr/bin/vfoot-match" --default-match --seed 1 --ticks 5 --in-process --png "$scratch/field.png" \
    >/dev/null || fail "vfoot-match --png failed"
  [ -s "$scratch/field.png" ] || fail "no picture"
  # The Python module, in Debian's python3 path, with the unpacked default
  # match and a library team in the unpacked sandbox.
  expect_in "$listing" "./usr/lib/python3/dist-packages/vfoot/__init__.py"
  out=$(PYTHONPATH="$scratch/root/usr/lib/python3/dist-packages" python -c '
import numpy, os, vfoot
team = os.path.join(vfoot.default_match(), "Team2.dll")
m = vfoot.Match(seed=1, team2=team, sandbox=True)
m.step(numpy.zeros(5), numpy.zeros(5))
print(m.folder, m.tick)') || fail "import vfoot failed"
  expect_in "$out" "$scratch/root/usr/share/vfoot/match 1"
  ;;
*)
  fail "unknown mode $mode"
  ;;
esac
echo "ok: $mode"
