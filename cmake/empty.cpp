// Keeps a library whose folders are still empty buildable.
