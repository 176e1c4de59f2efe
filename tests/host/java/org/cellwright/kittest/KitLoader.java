package org.cellwright.kittest;

// Loads the library from Java code, as a host application does, so that its natives bind to
// the class loader of the kit's classes.
public final class KitLoader {
    private KitLoader() {}

    public static void load(String path) { System.load(path); }
}
