// Nothing of its own: the library that links the store core alone, every
// symbol resolved (store/CMakeLists.txt).
