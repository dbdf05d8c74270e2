#!/usr/bin/env python3
"""Every scene given must pass the schema that `quarterturn types --json-schema` writes: the schema
an editor checks scene files against may refuse nothing the game loads.
Usage: scene_schema_check.py SCHEMA.json SCENE.json..."""
import json
import sys

import jsonschema

schema = json.load(open(sys.argv[1]))
jsonschema.Draft7Validator.check_schema(schema)
validator = jsonschema.Draft7Validator(schema)
bad = 0
for path in sys.argv[2:]:
    with open(path) as f:
        scene = json.load(f)
    for error in validator.iter_errors(scene):
        bad += 1
        where = "/" + "/".join(str(p) for p in error.absolute_path)
        print(f"{path}: {where}: {error.message}")
sys.exit(1 if bad else 0)
