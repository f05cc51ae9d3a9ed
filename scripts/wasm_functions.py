"""The functions of a WebAssembly module as Binaryen names them (the names its tools match), in
the order the module defines them: for scripts/web-split, scripts/web-first-frame-list and the
page's tests."""

import re
import subprocess

FUNC = re.compile(r'^ \(func \$(\S+)')


def function_names(wasm):
    """Empty for a module without its names (linked without --profiling-funcs)."""
    text = subprocess.run(['wasm-dis', wasm], check=True, capture_output=True, text=True).stdout
    return [m.group(1) for line in text.splitlines() if (m := FUNC.match(line))]
