#!/bin/sh
# What a Linux desktop offers to run when the disc is inserted (after asking the reader):
# the program of this disc, from the disc's own folder, wherever the disc is mounted.
cd "$(dirname "$0")" && exec ./spieldex "$@"
