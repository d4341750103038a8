#!/bin/bash
# The archive tool from the outside: pack, list, extract and append round trips, byte-exact
# output, one-line errors with status 1, and users' files never overwritten or left half-written.
set -u
tool="$VORLITH_RUN_DIR/cfltool"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Runs the tool expecting status 1, nothing on stdout and exactly one "cfltool: " line on stderr.
expect_error() {
  "$tool" "$@" >out.txt 2>err.txt
  local status=$?
  [ "$status" -eq 1 ] || fail "cfltool $* gave status $status"
  [ ! -s out.txt ] || fail "cfltool $* wrote to stdout"
  [ "$(wc -l <err.txt)" -eq 1 ] || fail "cfltool $* wrote $(wc -l <err.txt) lines to stderr"
  grep -q '^cfltool: ' err.txt || fail "cfltool $* error is not prefixed: $(cat err.txt)"
}

expect_ok() {
  "$tool" "$@" >out.txt 2>err.txt || fail "cfltool $* failed: $(cat err.txt)"
  [ ! -s err.txt ] || fail "cfltool $* wrote to stderr: $(cat err.txt)"
}

# The one-entry archive "a" = "abc", all with filter code 0.
printf 'CFL3\023\0\0\0\017\0\0\0\003\0\0\0abc\0\0\0\0\017\0\0\0\003\0\0\0\014\0\0\0\0\0\0\0\001\0a' \
  >expected.cfl
mkdir -p src
printf 'abc' >src/a
expect_ok pack packed.cfl src/a
cmp -s packed.cfl expected.cfl || fail "pack did not write the 42-byte archive"

# Same inputs, same bytes.
head -c 3000 /dev/urandom >src/noise.bin
printf 'line one\nline two\n' >src/blocks.txt
expect_ok pack one.cfl src/noise.bin src/blocks.txt src/a
expect_ok pack two.cfl src/noise.bin src/blocks.txt src/a
cmp -s one.cfl two.cfl || fail "pack is not deterministic"

expect_ok list one.cfl
printf 'name\tsize\tstored\toffset\tfilters\nnoise.bin\t3000\t3000\t12\tNone\nblocks.txt\t18\t18\t3016\tNone\na\t3\t3\t3038\tNone\n' \
  >listing.txt
cmp -s out.txt listing.txt || fail "list gave: $(cat out.txt)"

# Extract to the entry's own name and to a given path.
mkdir -p outdir && (cd outdir && "$tool" extract ../one.cfl noise.bin) || fail "extract to the entry's name"
cmp -s outdir/noise.bin src/noise.bin || fail "extracted noise.bin differs"
expect_ok extract one.cfl blocks.txt copy.txt
cmp -s copy.txt src/blocks.txt || fail "extracted blocks.txt differs"

# Delta8 as the pre-filter, given in hex and in decimal.
for code in 0x10000 65536 0x1FFFF; do
  expect_ok pack --filter "$code" delta.cfl src/noise.bin src/a
  expect_ok list delta.cfl
  grep -q $'^a\t3\t3\t3016\tNone+Delta8$' out.txt || fail "--filter $code listed: $(cat out.txt)"
  expect_ok extract delta.cfl noise.bin noise.out
  cmp -s noise.out src/noise.bin || fail "--filter $code did not round-trip"
done

# Append to a host file: the archive is found through the trailer.
printf 'host program' >host
expect_ok append host expected.cfl
[ "$(stat -c %s host)" -eq $((12 + 42 + 8)) ] || fail "append wrote $(stat -c %s host) bytes"
[ "$(tail -c 8 host | od -An -tx1 | tr -d ' \n')" = "320000003343464c" ] || fail "bad trailer"
expect_ok list host
grep -q $'^a\t3\t3\t24\tNone$' out.txt || fail "appended archive listed: $(cat out.txt)"
expect_ok extract host a from_host
[ "$(cat from_host)" = "abc" ] || fail "extract from the host gave $(cat from_host)"

# The host keeps its inode: permissions and hard links stay.
printf 'linked host' >linked
chmod 750 linked
ln linked linked2
expect_ok append linked expected.cfl
[ "$(stat -c %a linked)" = 750 ] || fail "append changed the host's permissions"
[ "$(stat -c %i linked)" = "$(stat -c %i linked2)" ] || fail "append broke the hard link"
expect_ok list linked2
grep -q $'^a\t3\t3\t23\tNone$' out.txt || fail "the other link does not show the archive"

# Archives that do not open whole or do not decode are refused, and the host stays as it was.
head -c 30 one.cfl >truncated.cfl
cp expected.cfl bad_entry.cfl
printf '\004' | dd of=bad_entry.cfl bs=1 seek=12 conv=notrunc status=none # chunk 4, size 3
cp host host.before
for archive in truncated.cfl bad_entry.cfl src/blocks.txt linked missing.cfl; do
  expect_error append host "$archive"
  cmp -s host host.before || fail "a refused append of $archive changed the host"
done
expect_error append host truncated.cfl
grep -q "^cfltool: truncated.cfl is not a CFL3 archive, or it is truncated or corrupt; host is left as it was$" \
  err.txt || fail "append of a truncated archive said: $(cat err.txt)"
expect_error append host bad_entry.cfl
grep -q "^cfltool: entry a of bad_entry.cfl does not decode; the archive is truncated or corrupt; host is left as it was$" \
  err.txt || fail "append of an archive with a broken entry said: $(cat err.txt)"

# A write that fails half-way (here a file size limit) cuts the host back to its old bytes.
head -c 1500 /dev/urandom >big_host
cp big_host big_host.before
(trap '' XFSZ; ulimit -f 2; "$tool" append big_host one.cfl) >out.txt 2>err.txt &&
  fail "append beyond the file size limit succeeded"
cmp -s big_host big_host.before || fail "a failed append left the host half-written"
grep -q "^cfltool: cannot write big_host; it is left as it was$" err.txt ||
  fail "failed append said: $(cat err.txt)"

# pack overwrites an archive, but another file only with --force.
printf 'picture' >a.png
printf 'other' >b.png
expect_error pack a.png b.png
[ "$(cat a.png)" = picture ] || fail "pack overwrote a file that is not an archive"
grep -q "^cfltool: a.png exists and is not a CFL3 archive; give --force to overwrite it$" err.txt ||
  fail "pack over a picture said: $(cat err.txt)"
expect_ok pack --force a.png b.png
expect_ok list a.png
expect_ok pack --filter 0 --force a.png src/a
cmp -s a.png expected.cfl || fail "pack --filter 0 --force did not write the archive"
expect_ok pack two.cfl src/a
cmp -s two.cfl expected.cfl || fail "pack over an archive did not replace it"
chmod 640 two.cfl
expect_ok pack two.cfl src/a
[ "$(stat -c %a two.cfl)" = 640 ] || fail "pack over an archive changed its permissions"
# A pack that fails half-way leaves the archive that was there, and no stray file beside it.
cp one.cfl one.before
(trap '' XFSZ; ulimit -f 1; "$tool" pack one.cfl src/noise.bin src/blocks.txt) >out.txt 2>err.txt &&
  fail "pack beyond the file size limit succeeded"
cmp -s one.cfl one.before || fail "a failed pack damaged the archive it was to replace"
[ -z "$(ls one.cfl.?????? 2>/dev/null)" ] || fail "a failed pack left its temporary file"

# list shows control bytes and backslashes in names escaped, one entry a line.
printf 'odd' >"src/$(printf 'c\tr\nl\\\033e\177')"
printf 'dots' >src/a..b
expect_ok pack names.cfl src/c* src/a..b
expect_ok list names.cfl
grep -qF 'c\tr\nl\\\x1be\x7f	3' out.txt || fail "list did not escape the name: $(cat out.txt)"
[ "$(wc -l <out.txt)" -eq 3 ] || fail "list took more than a line an entry"

# A name with two dots inside is a plain file name.
(cd outdir && "$tool" extract ../names.cfl a..b) || fail "extract a..b"
[ "$(cat outdir/a..b)" = dots ] || fail "extract a..b gave the wrong bytes"

# An entry whose name would leave the current directory is only written to a given path.
printf 'CFL3\023\0\0\0\022\0\0\0\003\0\0\0abc\0\0\0\0\022\0\0\0\003\0\0\0\014\0\0\0\0\0\0\0\004\0../x' \
  >evil.cfl
mkdir -p inner
(cd inner && "$tool" extract ../evil.cfl ../x >/dev/null 2>&1) && fail "extract wrote ../x"
[ ! -e x ] || fail "a file escaped the working directory"
expect_ok extract evil.cfl ../x safe_name
[ "$(cat safe_name)" = "abc" ] || fail "extract with an output path"

# Errors.
"$tool" >out.txt 2>err.txt && fail "no arguments succeeded"
grep -q '^usage: cfltool pack' err.txt || fail "no usage text without arguments"
expect_error frobnicate
expect_error pack
expect_error pack only.cfl
expect_error pack --filter
expect_error pack --filter 0x42 bad.cfl src/a
expect_error pack --filter bogus bad.cfl src/a
expect_error pack --filter 0x100000000 bad.cfl src/a
expect_error pack bad.cfl src/missing
expect_error pack bad.cfl src/a src/a
expect_error pack no_such_dir/out.cfl src/a
expect_error list
expect_error list missing.cfl
expect_error list src/blocks.txt
expect_error extract one.cfl absent
# A name that is no plain file name is refused as such, before the archive is searched for it.
for name in ../a sub/a .. . a/ /a; do
  expect_error extract one.cfl "$name"
  grep -qF "entry name $name is not a plain file name" err.txt ||
    fail "extract $name: $(cat err.txt)"
done
expect_error extract missing.cfl a
expect_error extract one.cfl a no_such_dir/a
expect_error append host src/blocks.txt
expect_error append missing_host expected.cfl
expect_error append host missing.cfl
[ ! -e bad.cfl ] || fail "a failed pack left bad.cfl behind"

[ "$failures" -eq 0 ] || exit 1
echo "cfltool: all checks passed"
