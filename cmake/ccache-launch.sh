#!/bin/sh
# Runs a compile through ccache with paths taken relative to the tree given first, so that every
# build folder and every clone of the tree share one cache.
base="$1"
shift
CCACHE_BASEDIR="${CCACHE_BASEDIR:-$base}" CCACHE_NOHASHDIR=1 exec ccache "$@"
