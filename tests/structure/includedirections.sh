#!/usr/bin/env bash
# Checks the include directions that the build does not enforce, in the tree
# at ROOT (the checkout by default):
#
#   includedirections.sh [ROOT]
#
# The engine is one library, so any of its files could include any other; its
# folders run core <- io <- preprocess, search <- plan, with latency over core
# and io, schedule and diff over those three and plan over latency too, import
# over core and io only, gcl over core, io, latency and schedule, and no file
# includes a folder to its right (nor climbs out of its folder with ..). The desktop libraries' forms are compiled for whichever
# library includes their ui_*.h, so any library could use any form; a form
# belongs to the folder of the class it is named after (forms/x.ui to x.cpp),
# and only that folder includes ui_x.h. Prints each offending file, line and
# include, and exits 1 when there is one.
set -uo pipefail
root=${1:-$(dirname "$0")/../..}
cd "$root" || exit 2

# What each engine folder may include.
declare -A mayInclude=(
  [core]="core"
  [io]="core io"
  [preprocess]="core io preprocess"
  [search]="core io search"
  [latency]="core io latency"
  [plan]="core io preprocess search latency plan"
  [schedule]="core io latency schedule"
  [diff]="core io latency diff"
  [import]="core io import"
  [gcl]="core io latency schedule gcl"
)
desktopFolders=(gui topology vlinkflow document results project interchange app)

offences=0
checked=0
offend() {
  echo "$1"
  offences=$((offences + 1))
}

includeLines() {
  grep -rnE --include='*.h' --include='*.cpp' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]+[">]' "$@" 2>/dev/null |
    LC_ALL=C sort -t: -k1,1 -k2,2n
}

includePattern='^([^:]+):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*(["<]([^">]+)[">])'

while IFS= read -r line; do
  [[ $line =~ $includePattern ]] || continue
  file=${BASH_REMATCH[1]} number=${BASH_REMATCH[2]} written=${BASH_REMATCH[3]}
  included=${BASH_REMATCH[4]}
  checked=$((checked + 1))
  folder=${file#engine/}
  folder=${folder%%/*}
  where="$file:$number: includes $written"
  if [ -z "${mayInclude[$folder]+set}" ]; then
    offend "$where: engine/$folder has no place in the folders' order"
  elif [[ $included == *..* ]]; then
    offend "$where: an engine include names its folder, without .."
  elif [[ $included == */* ]]; then
    target=${included%%/*}
    if [ -n "${mayInclude[$target]+set}" ] && [[ " ${mayInclude[$folder]} " != *" $target "* ]]; then
      offend "$where: $folder includes only ${mayInclude[$folder]// /, }"
    fi
  fi
done < <(includeLines engine)

# The owner of each form: the one desktop folder with the class of its name.
declare -A formOwner=()
for ui in forms/*.ui; do
  [ -e "$ui" ] || continue
  form=${ui#forms/}
  form=${form%.ui}
  owners=()
  for folder in "${desktopFolders[@]}"; do
    if [ -e "$folder/$form.cpp" ] || [ -e "$folder/$form.h" ]; then
      owners+=("$folder")
    fi
  done
  if [ ${#owners[@]} -eq 1 ]; then
    formOwner[$form]=${owners[0]}
  elif [ ${#owners[@]} -eq 0 ]; then
    offend "$ui: no folder has the class $form that would own it"
  else
    offend "$ui: ${owners[*]} each have a class $form; one folder owns a form"
  fi
done

existingFolders=()
for folder in "${desktopFolders[@]}"; do
  [ -d "$folder" ] && existingFolders+=("$folder")
done
uiPattern='^ui_(.+)\.h$'
while IFS= read -r line; do
  [[ $line =~ $includePattern ]] || continue
  file=${BASH_REMATCH[1]} number=${BASH_REMATCH[2]} written=${BASH_REMATCH[3]}
  included=${BASH_REMATCH[4]}
  [[ ${included##*/} =~ $uiPattern ]] || continue
  form=${BASH_REMATCH[1]}
  checked=$((checked + 1))
  folder=${file%%/*}
  owner=${formOwner[$form]-}
  if [ -z "$owner" ]; then
    offend "$file:$number: includes $written: there is no forms/$form.ui"
  elif [ "$folder" != "$owner" ]; then
    offend "$file:$number: includes $written: the form belongs to $owner ($owner/$form)"
  fi
done < <([ ${#existingFolders[@]} -eq 0 ] || includeLines "${existingFolders[@]}" | grep 'ui_')

if [ $offences -gt 0 ]; then
  echo "$offences of $checked includes against the folders' directions"
  exit 1
fi
echo "all $checked includes of the engine and of the forms keep the folders' directions"
