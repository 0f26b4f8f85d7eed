#!/usr/bin/env bash
# Comments and texts say what the code does and why, as the rule itself: never how some
# earlier program did it, what a framework or "the system" would do, what the code stands
# in for, or what comes with later work. Lists every such line; fails when there is one.
set -uo pipefail
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$top" || exit 2
patterns=(
  '\bclassic(al)?\b'
  'as the program (always )?(has|had|did)'
  '\balways (has|had) (been|done)?'
  '\b(has|have|had) always\b'
  'the original (message|program|behaviou?r|code|implementation|tool|version)s?'
  '\bas it (always|once) (was|did)\b'
  '\bframework'
  "the system's"
  '\bstand-ins?\b'
  '\bstands? in for\b'
  '\bclass library\b'
  '\b(with|in|until) later work\b'
  '\bthat come with later\b'
  '\bnot (handled|built|done) yet\b'
)
joined=$(IFS='|'; echo "${patterns[*]}")
hits=$(grep -rnIiE "$joined" \
  --include='*.cpp' --include='*.h' --include='*.py' --include='*.sh' --include='*.txt' \
  --include='*.md' --include='*.html' --include='*.cmake' --include='*.desktop' --include='*.xml' \
  --exclude-dir='build' --exclude-dir='build-*' --exclude-dir='.git' --exclude='wording_check.sh' \
  builder core platform tools tests bench extractor scripts CMakeLists.txt README.md 2>/dev/null)
if [ -n "$hits" ]; then
  echo "Say what the rule is instead of what an earlier program did:"
  echo "$hits"
  exit 1
fi
exit 0
