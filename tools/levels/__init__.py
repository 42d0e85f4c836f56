"""The game's content generator, one module per kind of content; tools/gen_levels.py runs it."""
