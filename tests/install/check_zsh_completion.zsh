#!/usr/bin/env zsh
# Drives romcrc's zsh completion in an interactive zsh on a pseudo-terminal: each row is a
# command line typed up to the cursor and the words that completion adds for it.
# Usage: check_zsh_completion.zsh COMPLETION_FILE
emulate -L zsh
setopt err_return no_unset
zmodload zsh/zpty

completion=$1
readonly kTimeoutSeconds=10
scratch=$(mktemp -d)
trap 'zpty -d shell 2>/dev/null; rm -rf $scratch' EXIT
mkdir -p $scratch/functions $scratch/files/28-0000056b3c1d
cp $completion $scratch/functions/_romcrc
touch $scratch/files/kern.log
cd $scratch/files

# The shell prints every match that completion adds, then a mark when it is done; the marks
# are put together as they print, so that the echo of the typed commands holds none of them.
zpty shell zsh -f -i
zpty -w shell "PROMPT=; fpath=($scratch/functions \$fpath); autoload -Uz compinit; compinit -u -D"
zpty -w shell "zstyle ':completion:*' hosts owhost"
zpty -w shell 'compadd() {
  if [[ ${@[1,(i)(-|--)]} == *-(O|A|D)\ * ]]; then builtin compadd "$@"; return; fi
  local -a added; builtin compadd -A added "$@"
  (( $#added )) || return 1
  local match; for match in $added; do print -r -- "<ma""tch>$match</ma""tch>"; done
}'
zpty -w shell '_done() { print -r -- "<do""ne>" }
_capture() { comppostfuncs=(_done); _main_complete "$@" }
zle -C capture complete-word _capture; bindkey "^I" capture'
zpty -w shell 'print -r -- "<rea""dy>"'

# Reads the shell's output until MARK, or fails after the timeout.
read_until() {
  local mark=$1 line
  output=
  local deadline=$((SECONDS + kTimeoutSeconds))
  while ((SECONDS < deadline)); do
    if zpty -rt shell line; then
      output+=$line
      [[ $output == *$mark* ]] && return 0
    else
      sleep 0.05
    fi
  done
  print -r -- "FAIL: no $mark from the shell within $kTimeoutSeconds s" >&2
  exit 1
}
read_until '<ready>'

failures=0
# check LINE ADDED: completing LINE adds the words ADDED, in sorted order.
check() {
  zpty -w -n shell "$1"$'\t'
  read_until '<done>'
  zpty -w -n shell $'\C-u'
  local -a pieces=(${(s:</match>:)output})
  local -a added=(${(ou)${(M)pieces:#*<match>*}#*<match>})
  if [[ ${(j: :)added} != $2 ]]; then
    print -r -- "FAIL: '$1' adds [${(j: :)added}], expected [$2]" >&2
    ((failures += 1))
  fi
}

# Any option first, then those of the same command line only; none after a CODE.
check 'romcrc --' '--bus --data --family --help --owserver --scan --to --version'
check 'romcrc --fa' '--family'
check 'romcrc --bus --' '--bus --owserver --to'
check 'romcrc --family 28 --' '--scan --to'
check 'romcrc --help ' ''
check 'romcrc --data 50 ' ''
check 'romcrc 281d3c6b050000 --' ''
# After --scan no CODE, only what is left of the options.
# --to's notations are offered with it, as --to=NOTATION.
check 'romcrc --scan ' '--family --to arduino c decimal digitemp esphome flipper help kernel owfs owfs-crc python reversed sysfs tasmota wire'
# The values of an argument: family codes, directories, hosts.
check 'romcrc --family 3B' '3B'
check 'romcrc --bus=2' '28-0000056b3c1d'
check 'romcrc --owserver=ow' 'owhost'
check 'romcrc --to=o' 'owfs owfs-crc'
# Given once, --to is not offered again.
check 'romcrc --to=c --bus --' '--bus --owserver'
check 'romcrc --bus --to=s' 'sysfs'
# Files where a CODE may stand.
check 'romcrc k' 'kern.log'
check 'romcrc -- k' 'kern.log'

((failures == 0)) || exit 1
print "zsh completion of romcrc offers what each command line takes"
