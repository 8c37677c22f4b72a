#!/usr/bin/env bash
# Fails when a lower layer of the viewer includes a window folder: data/, controls/, pictures/ and common/
# are built on by the windows and must not depend on them.
set -euo pipefail
viewer=$(cd "$(dirname "$0")/../viewer" && pwd)
windows='startup|options|catalogue|drawing|basket|search|import|about'
status=0
for layer in data controls pictures common; do
  hits=$(grep -rnE "^\s*#\s*include\s+\"($windows)/" "$viewer/$layer" || true)
  if [ -n "$hits" ]; then
    echo "$layer/ includes a window folder:"
    echo "$hits" | sed "s#$viewer/##"
    status=1
  fi
done
[ $status -eq 0 ] && echo "layers: data, controls, pictures and common include no window folder"
exit $status
