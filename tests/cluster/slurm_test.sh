# A one-node Slurm (munge for its credentials) in a scratch folder: the
# tournament's sbatch array with some tasks lost, collect naming them, the
# command it gives running only those, and the standings of the built-in
# runner.
source "$(dirname "$0")/cluster_lib.sh"
reference

S=$SCRATCH
mkdir -m 755 "$S/munge" "$S/state" "$S/spool"
dd if=/dev/urandom of="$S/munge/munge.key" bs=1024 count=1 2>/dev/null
chmod 400 "$S/munge/munge.key"
PIDFILES+=("$S/slurmd.pid" "$S/slurmctld.pid" "$S/munge/munged.pid")
munged --force --key-file="$S/munge/munge.key" --socket="$S/munge/socket" --pid-file="$S/munge/munged.pid" \
  --log-file="$S/munged.log" --seed-file="$S/munge/seed"

cat > "$S/slurm.conf" <<CONF
ClusterName=vfoot
SlurmctldHost=localhost(127.0.0.1)
SlurmctldPort=$(free_port)
SlurmdPort=$(free_port)
AuthType=auth/munge
AuthInfo=socket=$S/munge/socket
CredType=cred/munge
SlurmUser=root
SlurmdUser=root
StateSaveLocation=$S/state
SlurmdSpoolDir=$S/spool
SlurmctldPidFile=$S/slurmctld.pid
SlurmdPidFile=$S/slurmd.pid
SlurmctldLogFile=$S/slurmctld.log
SlurmdLogFile=$S/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
MpiDefault=none
SwitchType=switch/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
ReturnToService=2
NodeName=vfoot NodeHostname=$(hostname -s) NodeAddr=127.0.0.1 CPUs=$(nproc) State=UNKNOWN
PartitionName=vfoot Nodes=vfoot Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF=$S/slurm.conf
# Jobs left by a failed test go before the daemons.
CLEANUPS+=("scancel --full --quiet --partition=vfoot")
slurmctld -f "$SLURM_CONF" -i
slurmd -f "$SLURM_CONF" -N vfoot
wait_for 30 bash -c '[ "$(sinfo -h -o %T)" = idle ]'

"$BIN/vfoot-tournament" plan "${FIXTURE[@]}" --out "$S/cup" 2>"$S/plan.log" || fail "plan failed"
# Four of the array's tasks are lost.
sbatch --wait --quiet --array=1-8 "$S/cup/jobs.sbatch" || fail "the first eight tasks failed"
if "$BIN/vfoot-tournament" collect "$S/cup" >/dev/null 2>"$S/collect.log"; then fail "collect passed with four results missing"; fi
grep -q "4 of 12 matches have no result yet" "$S/collect.log" || fail "collect did not count the missing: $(cat "$S/collect.log")"
rerun=$(grep -o "sbatch --array=[0-9,-]* [^ ]*" "$S/collect.log") || fail "collect gave no command: $(cat "$S/collect.log")"
[ "$rerun" = "sbatch --array=9-12 $S/cup/jobs.sbatch" ] || fail "collect said: $rerun"
# As collect said, waiting for it to end.
${rerun/sbatch/sbatch --wait --quiet} || fail "the lost tasks failed"
"$BIN/vfoot-tournament" collect "$S/cup" >/dev/null 2>"$S/collect.log" || fail "collect: $(cat "$S/collect.log")"
same_as_reference "$S/cup"
[ "$(ls "$S"/cup/slurm-*.log | wc -l)" = 12 ] || fail "not one Slurm log per task"
echo "1 passed, 0 failed"
