#!/usr/bin/env python3
"""Fails (exit code 1), naming each line, when code that decides play calls the C library's float
functions or GLM's rotations built on them instead of the game's own (math/SimMath.h, math/SimRotation.h):
the browser's C library and glibc round some of them differently, and one bit is enough for the desktop
and the browser to play different matches.

    float_functions.py [ROOT]

Square root, floor, ceil, fmod, round and the like are exact everywhere and may stay. Drawing-only code
(the renderer, the backends, Kelda) is not checked, but the cameras are: the autopilot aims through them."""
import re
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent.parent
CHECKED = ["core", "characters", "services", "progression", "ui", "app/runner", "platform/scene",
           "platform/physics", "platform/nav", "platform/anim", "platform/tween", "platform/time",
           "platform/util", "platform/ui", "platform/input", "platform/assets", "platform/render/Camera.cpp",
           "platform/render/FollowCamera.cpp", "platform/render/CameraNoise.cpp"]
NAMES = r"(?:sin|cos|tan|asin|acos|atan|atan2|sinh|cosh|tanh|asinh|acosh|atanh|exp|exp2|expm1|log|log2|log10|log1p|pow|hypot|cbrt|erf|erfc|tgamma|lgamma)"
CALL = re.compile(r"(?<![\w:.>])(?:std::)?" + NAMES + r"[fl]?\s*\(|\bstd::" + NAMES + r"\s*\(|"
                  r"\bglm::(?:angleAxis|slerp|eulerAngles|rotate|orientedAngle|angle|"
                  + NAMES + r"|roll|pitch|yaw|yawPitchRoll|eulerAngle\w*|orientate\w*)\s*\(|\bglm::quat\(\s*glm::vec3")
COMMENT = re.compile(r"//.*$")


def faults(root):
    found = []
    for place in CHECKED:
        path = root / place
        files = [path] if path.is_file() else sorted(p for p in path.rglob("*") if p.suffix in (".h", ".cpp"))
        for file in files:
            for number, line in enumerate(file.read_text(errors="replace").splitlines(), 1):
                code = COMMENT.sub("", line)
                if CALL.search(code):
                    found.append(f"{file.relative_to(root).as_posix()}:{number}: {line.strip()}")
    return found


def main():
    root = Path(sys.argv[1]).resolve() if len(sys.argv) > 1 else HERE
    found = faults(root)
    for fault in found:
        print(fault)
    if found:
        print("these call the C library's float functions: use SimMath's (math/SimMath.h, math/SimRotation.h)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
