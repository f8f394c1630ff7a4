# Writes the files of FOLDER to LIST, comma-separated: the seeds a fuzz target's smoke test reads
# (-seed_inputs=@LIST).
file(GLOB seeds LIST_DIRECTORIES false "${FOLDER}/*")
list(SORT seeds)
list(JOIN seeds "," line)
file(WRITE "${LIST}" "${line}")
