#!/usr/bin/env bash
# A one-node Slurm cluster on this machine, for trying the cluster
# generation of the endgame databases: munge, slurmctld and slurmd from
# Debian's packages, with their configuration, state and logs in one folder.
#   scripts/slurm-local.sh start   installs what is missing, starts the daemons
#   scripts/slurm-local.sh stop    stops them
#   scripts/slurm-local.sh env     prints the line that points Slurm's commands here
# The folder is $SLURM_LOCAL_DIR (default /tmp/velmora-slurm). Runs as root
# or with sudo; uses no systemd and no cgroups (plain process tracking).
set -euo pipefail

folder="${SLURM_LOCAL_DIR:-/tmp/velmora-slurm}"
conf="$folder/slurm.conf"
as_root=()
if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi

install_packages() {
  local missing=()
  for p in munge slurmctld slurmd slurm-client; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

write_configuration() {
  local host cpus memory_mb
  host="$(hostname -s)"
  cpus="$(nproc)"
  memory_mb=$(( $(awk '/MemTotal/ {print $2}' /proc/meminfo) / 1024 - 1024 ))
  mkdir -p "$folder"/{state,spool,log,munge}
  chmod 700 "$folder/munge"
  if [ ! -s "$folder/munge/munge.key" ]; then
    dd if=/dev/urandom of="$folder/munge/munge.key" bs=1024 count=1 status=none
    chmod 400 "$folder/munge/munge.key"
  fi
  cat > "$conf" <<CONF
ClusterName=velmora
SlurmctldHost=$host
SlurmctldPort=${SLURM_LOCAL_PORT:-16817}
SlurmdPort=$(( ${SLURM_LOCAL_PORT:-16817} + 1 ))
AuthType=auth/munge
AuthInfo=socket=$folder/munge/munge.socket
CredType=cred/munge
SlurmUser=root
SlurmdUser=root
StateSaveLocation=$folder/state
SlurmdSpoolDir=$folder/spool
SlurmctldPidFile=$folder/slurmctld.pid
SlurmdPidFile=$folder/slurmd.pid
SlurmctldLogFile=$folder/log/slurmctld.log
SlurmdLogFile=$folder/log/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SchedulerType=sched/backfill
SelectType=select/cons_tres
SelectTypeParameters=CR_Core_Memory
MpiDefault=none
MailProg=/bin/true
ReturnToService=2
SlurmdTimeout=60
NodeName=$host CPUs=$cpus RealMemory=$memory_mb State=UNKNOWN
PartitionName=local Nodes=ALL Default=YES MaxTime=INFINITE State=UP
CONF
}

start() {
  install_packages
  stop quietly
  write_configuration
  "${as_root[@]}" /usr/sbin/munged --force --key-file="$folder/munge/munge.key" \
    --socket="$folder/munge/munge.socket" --pid-file="$folder/munge/munged.pid" \
    --seed-file="$folder/munge/munge.seed" --log-file="$folder/log/munged.log"
  "${as_root[@]}" env SLURM_CONF="$conf" /usr/sbin/slurmctld -f "$conf"
  "${as_root[@]}" env SLURM_CONF="$conf" /usr/sbin/slurmd -f "$conf"
  # The node registers within a few seconds.
  for _ in $(seq 60); do
    if SLURM_CONF="$conf" sinfo -h -o '%T' 2>/dev/null | grep -qx 'idle'; then
      echo "slurm: one node up ($(nproc) cores); export SLURM_CONF=$conf"
      return 0
    fi
    sleep 1
  done
  echo "slurm: the node did not come up; see $folder/log" >&2
  return 1
}

stop() {
  for pid_file in "$folder/slurmd.pid" "$folder/slurmctld.pid" "$folder/munge/munged.pid"; do
    if [ -s "$pid_file" ]; then
      local pid
      pid="$(cat "$pid_file")"
      "${as_root[@]}" kill "$pid" 2>/dev/null || true
      # A daemon removes its own pid file on the way out.
      for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      rm -f "$pid_file"
    fi
  done
  [ "${1:-}" = quietly ] || echo "slurm: stopped"
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  env) echo "export SLURM_CONF=$conf" ;;
  *) echo "usage: $0 start|stop|env" >&2; exit 2 ;;
esac
