#!/usr/bin/env python3
"""Lists the include cycles among the program's own sources.

A header and its source file (x.h, x.cpp) count as one module. A private
header (named *_internal.h or kept under an internal/ folder, with no source
of its own) that includes a module's header and is included by that module's
source is the inside of that module and counts as part of it. Tests,
benchmarks, the data tools and the demo builder are left out: they sit
outside the layer stack. Prints each cycle of more than one module and exits
with 1 if there is any, 0 if there is none.

Usage: python3 scripts/include_cycles.py [project root]
"""
import os
import re
import sys

LAYER_DIRS = ["platform", "db", "ui", "store", "fantasy", "pick", "league",
              "update", "trans", "reports", "shell"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def is_private(module, root):
    base = os.path.basename(module)
    return ((base.endswith("_internal") or "/internal/" in module + "/")
            and not os.path.exists(os.path.join(root, module + ".cpp")))


def modules(root):
    files = {}
    for top in LAYER_DIRS:
        for dirpath, _, names in os.walk(os.path.join(root, top)):
            for name in names:
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                files[os.path.relpath(path, root)] = [
                    inc for inc in INCLUDE.findall(text)
                    if os.path.exists(os.path.join(root, inc))]
    owner = {}
    for name in sorted(files):
        module = os.path.splitext(name)[0]
        if not name.endswith(".h") or not is_private(module, root):
            continue
        for inc in files[name]:
            host = os.path.splitext(inc)[0]
            if name in files.get(host + ".cpp", []):
                owner[module] = host
                break
    graph = {}
    for name, includes in files.items():
        module = os.path.splitext(name)[0]
        module = owner.get(module, module)
        edges = graph.setdefault(module, set())
        for inc in includes:
            target = os.path.splitext(inc)[0]
            target = owner.get(target, target)
            if target != module:
                edges.add(target)
    return graph


def strong_components(graph):
    """Tarjan's algorithm, iterative so that deep chains need no recursion."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = 0
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph[child]))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    found.append(sorted(component))
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    cycles = strong_components(modules(os.path.abspath(root)))
    for component in cycles:
        print("include cycle: " + " <-> ".join(component))
    if not cycles:
        print("no include cycles")
    return 1 if cycles else 0


if __name__ == "__main__":
    sys.exit(main())
