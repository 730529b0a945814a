/*
 * Supplies the whole installer as the text of one sh script. Its `run` command goes through
 * waiting, unpacking, replacing and restarting in that order. With `pkexec` the script calls
 * itself again as `apply`, so the elevated part is limited to building, backing up and swapping
 * folders. Arguments are read by position, so their order here and in the code that starts the
 * script must change together; `set -u` ends the script when one it reads is missing.
 */
#include "app/platform/linux/posix_install_script.h"

// A raw string, so backslashes and quotes reach sh as written. For APP_ROOT /opt/tolvara the swap
// uses /opt/tolvara.new and /opt/tolvara.old, siblings so that each `mv` is a rename within one
// parent. A leftover .old is deleted only while APP_ROOT exists, as it may otherwise be the last
// copy from an interrupted swap. With WAIT_SECONDS 3 the process is checked four times, one second
// apart, and giving up returns before the restart step, since the app is still open. A package may
// hold `tolvara` at its top or under `app/`.
QByteArray posixInstallScript() {
  // clang-format off
  static const QByteArray script = QByteArray(R"SH(#!/bin/sh
set -u

log() {
  printf '%s %s\n' "$(date '+%Y-%m-%d %H:%M:%S')" "$*"
}

# The package into the stage, refused whole when an entry has an absolute path, a ".." step or is
# a link, as any of them could put a file outside the stage.
unpack() {
  zip=$1
  stage=$2
  rm -rf -- "$stage" || return 1
  mkdir -p -- "$stage" || return 1
  entries=$(unzip -Z1 "$zip") || { log "Pacote ilegivel: $zip"; return 1; }
  if printf '%s\n' "$entries" | grep -Eq '^[/\\]|^[A-Za-z]:|(^|[/\\])[.][.]([/\\]|$)'; then
    log "Pacote recusado: caminho fora da pasta de instalacao."
    return 1
  fi
  if unzip -Z "$zip" | grep -q '^l'; then
    log "Pacote recusado: link simbolico."
    return 1
  fi
  unzip -qq -o "$zip" -d "$stage" || { log "Nao foi possivel descompactar o pacote."; return 1; }
}

# The new content beside the application folder, the current folder to the backup, then the
# swap by two renames; the first is undone when the second fails.
apply() {
  source=$1
  app_root=$2
  version=$3
  backup_root=$4
  new=$app_root.new
  old=$app_root.old
  rm -rf -- "$new" || return 1
  if [ -d "$app_root" ] && [ -e "$old" ]; then rm -rf -- "$old" || return 1; fi
  if ! { mkdir -p -- "$new" && cp -R -P -p -- "$source/." "$new/" &&
         printf '%s\n' "$version" > "$new/.delmoraengine-version"; }; then
    log "Nao foi possivel preparar $new."
    rm -rf -- "$new"
    return 1
  fi
  if [ ! -d "$app_root" ]; then
    mv -- "$new" "$app_root" || { log "Nao foi possivel criar $app_root."; rm -rf -- "$new"; return 1; }
    log "Versao $version instalada."
    return 0
  fi
  backup=$backup_root/app-$(date +%Y%m%d%H%M%S)
  if ! { mkdir -p -- "$backup_root" && cp -R -P -p -- "$app_root" "$backup"; }; then
    log "Nao foi possivel copiar $app_root para $backup."
    rm -rf -- "$new"
    return 1
  fi
  if ! mv -- "$app_root" "$old"; then
    log "Nao foi possivel mover $app_root."
    rm -rf -- "$new"
    return 1
  fi
  if ! mv -- "$new" "$app_root"; then
    if mv -- "$old" "$app_root"; then
      log "Nao foi possivel trocar a pasta do app; a versao anterior foi mantida."
    else
      log "Nao foi possivel trocar a pasta do app; restaure-a de $backup."
    fi
    rm -rf -- "$new"
    return 1
  fi
  rm -rf -- "$old" || log "Nao foi possivel remover $old."
  log "Versao $version instalada; copia anterior em $backup."
}

run() {
  zip=$1
  app_root=$2
  app_pid=$3
  version=$4
  backup_root=$5
  wait_seconds=$6
  elevate=$7
  work=$(dirname -- "$zip")
  : > "$work/started"
  waited=0
  while kill -0 "$app_pid" 2>/dev/null; do
    if [ "$waited" -ge "$wait_seconds" ]; then
      log "O app continua aberto; nada foi alterado."
      return 1
    fi
    sleep 1
    waited=$((waited + 1))
  done
  status=1
  if unpack "$zip" "$work/stage"; then
    source=$work/stage
    if [ -f "$source/app/tolvara" ]; then source=$source/app; fi
    if [ ! -f "$source/tolvara" ]; then
      log "Pacote do Tolvara sem tolvara."
    elif [ "$elevate" = pkexec ]; then
      pkexec /bin/sh "$0" apply "$source" "$app_root" "$version" "$backup_root" && status=0
    else
      apply "$source" "$app_root" "$version" "$backup_root" && status=0
    fi
  fi
  # The app comes back in any case: the new version, or the one that was there.
  if [ -x "$app_root/tolvara" ]; then
    (cd "$app_root" && nohup ./tolvara > /dev/null 2>&1 &)
  fi
  return "$status"
}

case ${1:-} in
  run)
    shift
    exec >> "$(dirname -- "$1")/install.log" 2>&1
    run "$@"
    status=$?
    log "fim $status"
    exit "$status"
    ;;
  apply)
    shift
    apply "$@"
    ;;
  *)
    echo "uso: $0 run ZIP APP_ROOT APP_PID VERSION BACKUP_ROOT WAIT_SECONDS ELEVATE" >&2
    exit 2
    ;;
esac
)SH");
  // clang-format on
  return script;
}
