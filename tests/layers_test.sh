#!/usr/bin/env bash
# Fails on any include of a folder above the including file's layer. The
# ranks order the folders bottom to top; a folder may include its own rank
# and every lower one, so folders of one layer can never include each other
# in a circle (layout may use outline, tools may use both, not back). Folders
# of one rank stand side by side: the command line and the window both
# stand on the session, and neither may include the other.
set -uo pipefail
src=${1:?usage: layers_test.sh SRC_DIR}
declare -A rank=(
  [geometry]=0 [drawing]=1
  [document]=2
  [outline]=3 [layout]=4 [tools]=5
  [files]=6
  [surface]=7
  [settings]=8
  [session]=9
  [cli]=10 [window]=10
)
bad=0
while IFS= read -r hit; do
  file=${hit%%:*}
  rest=${hit#*:}
  line=${rest%%:*}
  [[ $rest =~ \#[[:space:]]*include[[:space:]]+\"([^\"/]+)/ ]] && target=${BASH_REMATCH[1]}
  folder=${file#"$src"/}
  # The program's entry point stands above every layer and picks one.
  [[ $folder == */* ]] || continue
  folder=${folder%%/*}
  [[ -n ${rank[$folder]+x} ]] || { echo "$file: folder '$folder' has no layer"; bad=1; continue; }
  [[ -n ${rank[$target]+x} ]] || continue  # a header of Qt or another library
  if (( rank[$target] > rank[$folder] )); then
    echo "${file#$src/}:$line includes $target/, a higher layer than $folder/"
    bad=1
  elif (( rank[$target] == rank[$folder] )) && [[ $target != "$folder" ]]; then
    echo "${file#$src/}:$line includes $target/, which stands beside $folder/"
    bad=1
  fi
done < <(grep -rnE '^\s*#\s*include\s+"[^"/]+/' "$src" --include='*.h' --include='*.cpp')
# Qt Widgets only in the surface and the window; the command line draws into
# a sheet in memory.
while IFS= read -r hit; do
  echo "${hit#$src/}: Qt Widgets outside the surface and the window"
  bad=1
done < <(grep -rnE '#\s*include\s+<Q(Widget|Application|MainWindow|Dialog|GraphicsView|GraphicsScene|GraphicsItem|MessageBox|TreeView|Menu|ToolBar|LineEdit|Label|PushButton)>' \
  "$src"/geometry "$src"/drawing "$src"/document "$src"/outline "$src"/layout "$src"/tools "$src"/files \
  "$src"/settings "$src"/session "$src"/cli)
if (( bad )); then
  echo "layer order violated"
  exit 1
fi
echo "layers: every include respects the layer order"
