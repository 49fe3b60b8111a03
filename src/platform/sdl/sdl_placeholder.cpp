// The SDL2 backend lives in this folder.
