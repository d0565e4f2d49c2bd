// Compiled only so that the shared precompiled headers (cmake/EncoreTargets.cmake) belong to a
// target of their own; every project target reuses them.
