# GNU parallel running a tournament's jobs.txt over two ssh logins to this
# machine (two sshd on loopback ports, keys made for the test), one of whose
# matches dies mid-match with the process that played it, as when its node
# goes down; collect names it, the same jobs.txt plays only it, and the
# standings are the built-in runner's.
source "$(dirname "$0")/cluster_lib.sh"
reference

S=$SCRATCH
ssh-keygen -q -t ed25519 -N '' -f "$S/host_key"
ssh-keygen -q -t ed25519 -N '' -f "$S/login_key"
cp "$S/login_key.pub" "$S/authorized_keys"
# sshd wants its privilege separation folder, which the service's start
# makes; nothing else of the machine's sshd is used.
mkdir -p -m 755 /run/sshd
echo "Host *
  User root
  IdentityFile $S/login_key
  IdentitiesOnly yes
  StrictHostKeyChecking no
  UserKnownHostsFile /dev/null
  BatchMode yes
  LogLevel ERROR" > "$S/ssh_config"
: > "$S/hosts.txt"
for node in 1 2; do
  port=$(free_port)
  cat > "$S/sshd_$node.conf" <<CONF
ListenAddress 127.0.0.1:$port
HostKey $S/host_key
PidFile $S/sshd_$node.pid
AuthorizedKeysFile $S/authorized_keys
PermitRootLogin prohibit-password
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
PrintMotd no
CONF
  PIDFILES+=("$S/sshd_$node.pid")
  /usr/sbin/sshd -f "$S/sshd_$node.conf" -E "$S/sshd_$node.log"
  printf 'Host node%s\n  HostName 127.0.0.1\n  Port %s\n' "$node" "$port" >> "$S/ssh_config"
  echo "2/node$node" >> "$S/hosts.txt"
done
wait_for 10 ssh -F "$S/ssh_config" node1 true
wait_for 10 ssh -F "$S/ssh_config" node2 true

# The programs beside a runner that, the first time it plays match 0005,
# takes the process that started it down with itself, and that notes which
# login ran it.
mkdir "$S/bin"
cp "$BIN/vfoot-tournament" "$S/bin/"
ln -s "$BIN/vfoot-agent-host" "$S/bin/vfoot-agent-host"
cat > "$S/bin/vfoot-match" <<WRAP
#!/bin/sh
echo "\${SSH_CONNECTION:-local}" >> "$S/logins"
case " \$* " in *"/recordings/0005.vfr "*)
  if [ -e "$S/die" ]; then rm -f "$S/die"; kill -9 \$PPID \$\$; fi;;
esac
exec "$BIN/vfoot-match" "\$@"
WRAP
chmod 755 "$S/bin/vfoot-match"
touch "$S/die"

"$S/bin/vfoot-tournament" plan "${FIXTURE[@]}" --out "$S/cup" 2>"$S/plan.log" || fail "plan failed"
run_jobs() {
  parallel --will-cite --ssh "ssh -F $S/ssh_config" --sshloginfile "$S/hosts.txt" -a "$S/cup/jobs.txt"
}
if run_jobs >/dev/null 2>&1; then fail "parallel passed though a match died with its player"; fi
[ ! -e "$S/die" ] || fail "match 0005 was never played"
[ ! -e "$S/cup/matches/0005.json" ] || fail "the match that died has a result"
if "$BIN/vfoot-tournament" collect "$S/cup" >/dev/null 2>"$S/collect.log"; then fail "collect passed with a match missing"; fi
grep -q "to play: 0005;" "$S/collect.log" || fail "collect did not name the missing match: $(cat "$S/collect.log")"
before=$(wc -l < "$S/logins")
run_jobs >/dev/null || fail "parallel failed the second time"
[ "$(wc -l < "$S/logins")" = $((before + 1)) ] || fail "the second run played more than the missing match"
"$BIN/vfoot-tournament" collect "$S/cup" >/dev/null 2>"$S/collect.log" || fail "collect: $(cat "$S/collect.log")"
same_as_reference "$S/cup"
# Both logins played matches (the check runs once per match at plan time too).
for node in 1 2; do
  port=$(sed -n 's/^ListenAddress 127.0.0.1://p' "$S/sshd_$node.conf")
  grep -q " $port\$" "$S/logins" || fail "no match was played through node$node"
done
echo "1 passed, 0 failed"
