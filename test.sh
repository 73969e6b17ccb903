#!/usr/bin/env bash
# Builds everything (native tests, sanitizer build, fuzzers, benchmarks, the Windows
# executable) and runs every test. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup/ensure_packages.sh cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev \
  clang libclang-rt-14-dev clang-format g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
  wine wine64 xvfb xdotool x11-utils imagemagick python3 \
  libssl-dev python3-cryptography wixl msitools libcurl4-openssl-dev osslsigncode openssl \
  libfcitx5core-dev libfcitx5utils-dev libfcitx5config-dev fcitx5-modules-dev fcitx5 fcitx5-frontend-gtk3 \
  dbus-daemon gir1.2-gtk-3.0 python3-gi

jobs=$(nproc)
step() { printf '\n== %s\n' "$*"; }

step "format"
files=$(git ls-files '*.cpp' '*.h' 2>/dev/null || find . -path ./build -prune -o -name '*.cpp' -print -o -name '*.h' -print)
# shellcheck disable=SC2086
clang-format --dry-run -Werror $files

step "data generator and sample workbook (unit tests, no download)"
python3 -m unittest discover -s tools/datagen -p 'test_*.py' 2>&1 | tail -n 1
python3 -B -m unittest discover -q -s tools/workbook -p 'test_*.py' 2>&1 | tail -n 1
python3 -B -m unittest discover -q -s tools/release -p 'test_*.py' 2>&1 | tail -n 1

step "layers (which layer may include which; no cycle between the libraries)"
python3 -B -m unittest discover -q -s tools/layers -p 'test_*.py' 2>&1 | tail -n 1
cmake --preset debug >/dev/null
mkdir -p build/debug/deps
(cd build/debug && cmake --graphviz=deps/deps.dot . >/dev/null)
python3 tools/layers/check_layers.py --graphviz build/debug/deps/deps.dot

step "windows cross build"
# The end-to-end build's updater asks a loopback server and trusts a throw-away key made here
# (the default build trusts no key and names the vendor's server).
# Its private key is encrypted with a throw-away passphrase that the end-to-end cases sign with;
# a key left unencrypted by an older run is made anew.
keys=build/e2e-keys
if [[ ! -f $keys/keys.txt ]] || ! grep -q '^-----BEGIN ENCRYPTED PRIVATE KEY-----$' $keys/p1.pem 2>/dev/null; then
  mkdir -p $keys
  rm -f $keys/p1.pem $keys/p1.blob $keys/keys.txt
  TONVIRA_KEY_PASSPHRASE=tonvira-e2e python3 -B tools/release/tonvira_release.py keygen --private $keys/p1.pem \
    --public $keys/p1.blob
  python3 -B tools/release/tonvira_release.py keys-file --p1 $keys/p1.blob >$keys/keys.txt.new
  mv $keys/keys.txt.new $keys/keys.txt
fi
# It signs with a throw-away certificate authority made here, and its updater installs only
# packages of that authority's "signer" certificate (its thumbprint pinned).
signing=build/signing
if [[ ! -f $signing/signer.sha256 ]]; then
  rm -rf $signing.new
  tools/signing/make_test_certificates.sh $signing.new
  rm -rf $signing
  mv $signing.new $signing
fi
# The same program under 1.4.13, for the upgrade and update tests, shares every object but its
# entry point.
cmake --preset windows -DTONVIRA_UPDATE_KEYS="$PWD/$keys/keys.txt" \
  -DTONVIRA_MANIFEST_URL=http://127.0.0.1:18093/cap-nhat.txt -DTONVIRA_NEXT_VERSION=1.4.13 \
  -DTONVIRA_SIGN_CERT="$PWD/$signing/signer.pem" -DTONVIRA_SIGN_KEY="$PWD/$signing/signer.key" \
  -DTONVIRA_SIGNER_1="$(cat $signing/signer.sha256)" >/dev/null
cmake --build --preset windows -j "$jobs"
test -f build/windows/program/tonvira.exe

step "installer packages (wixl), signed: the program, and the same program under 1.4.13 for the upgrade test"
cmake --build --preset windows --target msi
python3 -B -m unittest discover -q -s packaging -p 'test_*.py'
packaging/check_signatures.sh build/windows $signing/test-ca.pem

step "release configuration refuses test inputs it cannot trust, and takes real ones"
packaging/check_release_preset.sh "$PWD/$keys/keys.txt" "$PWD/$signing"

step "end to end under Wine (real hooks, SendInput, an EDIT control)"
tests/e2e/run.sh build/windows

step "release build (tonvira-sim, benchmarks)"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"

step "Linux front end: the fcitx5 package, and a GTK application typing through it (end to end)"
(cd build/release && rm -rf packages && cpack -G DEB >/dev/null)
deb=$(ls build/release/packages/tonvira-fcitx5_*_amd64.deb)
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for wanted in lib/x86_64-linux-gnu/fcitx5/libtonvira.so share/fcitx5/addon/tonvira.conf \
  share/tonvira/data/en_words.txt share/tonvira/data/vi_syllables.txt share/tonvira/data/word_pairs.txt \
  share/tonvira/data/abbrev.txt share/tonvira/data/context.txt share/tonvira/data/settings.txt; do
  grep -qx "./usr/$wanted" <<<"$contents" || { echo "$deb lacks /usr/$wanted"; exit 1; }
done
echo "$(basename "$deb"): $(grep -c -v '/$' <<<"$contents") files"
tests/fcitx5/e2e/run.sh "$deb" build/e2e-shots 2>/dev/null

step "keys through composition, engine and pipeline (ns and allocations per key; figures only)"
build/release/tools/bench/bench_keys --repeat 10 --long-word 2000 | tee build/bench.txt
# The same on text the word lists were not built from. No key may allocate, on either stream.
python3 tools/bench/heldout_stream.py build/heldout-keys.txt
build/release/tools/bench/bench_keys --long-word 0 build/heldout-keys.txt | tee build/heldout-bench.txt
if grep -h '^level=' build/bench.txt build/heldout-bench.txt | grep -v ' allocs=0$'; then
  echo "a key allocates (bench_keys --trace-allocs 5 [STREAM] shows where)"
  exit 1
fi

step "word lists at start, from the text and from the compact form (time, resident memory)"
build/release/tools/bench/bench_lexicon 2>&1 | grep '^BM_'

step "update signatures through CNG under Wine (documents signed by the release tool)"
tests/update/cng_check.sh build/windows/tools/manifest/tonvira-manifest.exe build/release/tools/manifest/tonvira-manifest

step "editing identities over the word lists (retype, backspace, neighbours)"
build/release/tools/intent/intent-check --failures build/intent-failures.txt | tail -n 6

step "smart mode on held-out and technical text (goals: Vietnamese >= 99.7 %, English kept >= 99.8 %)"
if ! python3 tools/eval/accuracy.py --sim build/release/sim/tonvira-sim --data data --goals >build/eval.txt; then
  cat build/eval.txt
  exit 1
fi
head -n 7 build/eval.txt

step "fuzzers (short runs)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
for fuzzer in build/fuzz/tools/fuzz/fuzz_*; do
  "$fuzzer" -max_total_time=15 -print_final_stats=0 2>&1 | tail -n 1
done

step "sanitizer build (ASan + UBSan)"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs" | tail -n 3

step "debug build"
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs"
